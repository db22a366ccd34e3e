#include "display/text_screen.h"

#include "display/display.h"
#include "platform/platform.h"

namespace kelmo {

TextScreenState gTextScreen;

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kGridColumns = 80;
constexpr int kGridRows = 35;  // rows the primitives accept; the screens use 1..25

// Channel levels: off, a quarter, a half and full, times 255 rounded to nearest.
constexpr uint32_t kOff = 0, kQuarter = 64, kHalf = 128, kFull = 255;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

constexpr std::array<uint32_t, 16> kPalette = {
    Rgb(kOff, kOff, kOff),          Rgb(kOff, kOff, kHalf),
    Rgb(kOff, kHalf, kOff),         Rgb(kOff, kHalf, kHalf),
    Rgb(kHalf, kOff, kOff),         Rgb(kHalf, kOff, kHalf),
    Rgb(kHalf, kHalf, kOff),        Rgb(kHalf, kHalf, kHalf),
    Rgb(kQuarter, kQuarter, kQuarter), Rgb(kQuarter, kQuarter, kFull),
    Rgb(kQuarter, kFull, kQuarter), Rgb(kQuarter, kFull, kFull),
    Rgb(kFull, kQuarter, kQuarter), Rgb(kFull, kQuarter, kFull),
    Rgb(kFull, kFull, kQuarter),    Rgb(kFull, kFull, kFull),
};

struct CellColours {
  uint32_t drawnInk, drawnPaper, recordedInk, recordedPaper;
};

CellColours ColoursFor(uint8_t attribute, int16_t blinkPhase) {
  const uint32_t ink = gTextScreen.InkTable[attribute];
  const uint32_t paper = gTextScreen.PaperTable[attribute];
  if (attribute < 128) return {ink, paper, ink, paper};
  if (blinkPhase != 0) return {ink, paper, paper, paper};
  return {paper, paper, ink, paper};
}

bool InGrid(int32_t column, int32_t row) {
  return column >= 1 && column <= kGridColumns && row >= 1 && row <= kGridRows;
}

bool CanDrawInto(const Surface* target, const Surface* sheet) {
  return target != nullptr && sheet != nullptr && target->width >= kGridColumns * kCellWidth &&
         sheet->width >= 256 * kCellWidth && sheet->height >= kCellHeight;
}

// The cell's pixels are drawn when the frame is presented: until then only the latest
// drawing of each cell is kept.
void MarkCell(Surface& target, int column, int row, uint8_t character, uint32_t ink, uint32_t paper) {
  target.MarkGlyph(column, row, character, ink, paper, gTextScreen.GlyphRowsOf, gDisplay.TopOffset);
}

void Record(int32_t column, int32_t row, uint8_t character, uint8_t attribute, const CellColours& c) {
  if (gTextScreen.PendingCount >= kPendingCapacity) {
    gTextScreen.PendingOverflow = true;
    return;
  }
  gTextScreen.PendingCells[gTextScreen.PendingCount++] =
      PendingCell{character, attribute, c.recordedInk, c.recordedPaper, static_cast<uint8_t>(column),
                  static_cast<uint8_t>(row)};
}

void DrawRecordedCell(Surface* back, const Surface* sheet, int32_t column, int32_t row,
                      uint8_t character, uint8_t attribute) {
  const CellColours c = ColoursFor(attribute, gTextScreen.BlinkPhase);
  Record(column, row, character, attribute, c);
  if (!CanDrawInto(back, sheet)) return;
  MarkCell(*back, column, row, character, c.drawnInk, c.drawnPaper);
  back->SetCell(column, row, character, attribute);
}

// After an overflowing frame: the new back buffer becomes a copy of the picture just
// shown, with its blinking cells in the other phase, which is what a full replay gives.
void ResyncBackFromFront(Surface& back, const Surface& front) {
  back.pixels = front.pixels;
  back.cellChar = front.cellChar;
  back.cellAttr = front.cellAttr;
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const size_t i = static_cast<size_t>(row - 1) * kCellColumns + (column - 1);
      const uint8_t attribute = front.cellAttr[i];
      if (attribute < 128) continue;
      const CellColours c = ColoursFor(attribute, gTextScreen.BlinkPhase);
      MarkCell(back, column, row, front.cellChar[i], c.recordedInk, c.recordedPaper);
    }
  }
}

// The back buffer to draw into; none before the display is started (or after it is
// stopped), when drawing is only recorded. It is asked of the platform once a frame.
Surface* DrawingTarget() {
  if (!gDisplay.ready) return nullptr;
  if (gDisplay.BackBufferInUse == nullptr) gDisplay.BackBufferInUse = ThePlatform().BackBuffer();
  return gDisplay.BackBufferInUse;
}

}  // namespace

void ReadGlyphRows() {
  gTextScreen.GlyphRowsOf = {};
  const Surface* sheet = gDisplay.GlyphSheet;
  if (sheet == nullptr || sheet->width < 256 * kCellWidth || sheet->height < kCellHeight) return;
  for (int g = 0; g < 256; ++g) {
    for (int j = 0; j < kCellHeight; ++j) {
      uint8_t bits = 0;
      for (int i = 0; i < kCellWidth; ++i) {
        if (sheet->Pixel(g * kCellWidth + i, j) != 0) bits |= static_cast<uint8_t>(0x80 >> i);
      }
      gTextScreen.GlyphRowsOf[g][j] = bits;
    }
  }
}

void BuildColourTables() {
  gTextScreen.Palette = kPalette;
  for (int a = 0; a < 256; ++a) {
    gTextScreen.InkTable[a] = kPalette[a & 15];
    gTextScreen.PaperTable[a] = kPalette[(a >> 4) & 7];
  }
}

void DrawCell(int32_t column, int32_t row, uint8_t character, uint8_t attribute) {
  if (!InGrid(column, row)) return;
  DrawRecordedCell(DrawingTarget(), gDisplay.GlyphSheet, column, row, character, attribute);
}

void DrawString(int32_t column, int32_t row, std::string_view text, uint8_t attribute) {
  Surface* back = DrawingTarget();
  for (size_t k = 0; k < text.size(); ++k) {
    const int64_t c = static_cast<int64_t>(column) + static_cast<int64_t>(k);
    if (c > kGridColumns || !InGrid(static_cast<int32_t>(c), row)) return;
    DrawRecordedCell(back, gDisplay.GlyphSheet, static_cast<int32_t>(c), row,
                     static_cast<uint8_t>(text[k]), attribute);
  }
}

void ClearScreen() {
  ReadGlyphRows();  // the sheet may have changed since start-up
  if (gDisplay.ready) {
    Platform& platform = ThePlatform();
    gDisplay.BackBufferInUse = nullptr;
    for (Surface* s : {platform.BackBuffer(), platform.FrontBuffer()}) {
      if (s == nullptr) continue;
      FillRect(*s, 0, 0, kGridColumns * kCellWidth, gDisplay.ScreenHeight, 0);
      s->ClearCells();
    }
    platform.ShowFront();  // the visible picture blanks at once, not at the next frame
  }
  gTextScreen.BlinkPhase = 0;
  gTextScreen.PendingCount = 0;
  gTextScreen.PendingOverflow = false;
}

void PresentFrame() {
  if (gDisplay.ready) {
    Platform& platform = ThePlatform();
    if (Surface* drawn = DrawingTarget()) drawn->Settle();
    platform.Flip();  // a failed flip is ignored; the replay still brings the back buffer up to date
    gDisplay.BackBufferInUse = nullptr;
    Surface* back = DrawingTarget();
    const Surface* front = platform.FrontBuffer();
    if (CanDrawInto(back, gDisplay.GlyphSheet)) {
      if (gTextScreen.PendingOverflow && front != nullptr && front->pixels.size() == back->pixels.size()) {
        ResyncBackFromFront(*back, *front);
      } else {
        for (int k = 0; k < gTextScreen.PendingCount; ++k) {
          const PendingCell& e = gTextScreen.PendingCells[k];
          MarkCell(*back, e.column, e.row, e.character, e.ink, e.paper);
          back->SetCell(e.column, e.row, e.character, e.attribute);
        }
      }
    }
  }
  gTextScreen.PendingCount = 0;
  gTextScreen.PendingOverflow = false;
  gTextScreen.BlinkPhase = static_cast<int16_t>(~gTextScreen.BlinkPhase);
}

}  // namespace kelmo
