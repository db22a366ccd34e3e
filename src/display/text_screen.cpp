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

// Draws one glyph into the target; pixels below the buffer's last line (rows 26..35
// on a short mode) are left out.
void DrawGlyph(Surface& target, const Surface& sheet, int column, int row, uint8_t character,
               uint32_t ink, uint32_t paper) {
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight + gDisplay.TopOffset;
  const int sheetX = character * kCellWidth;
  for (int j = 0; j < kCellHeight; ++j) {
    const int y = y0 + j;
    if (y < 0 || y >= target.height) continue;
    const uint32_t* src = &sheet.pixels[static_cast<size_t>(j) * sheet.width + sheetX];
    uint32_t* dst = &target.pixels[static_cast<size_t>(y) * target.width + x0];
    for (int i = 0; i < kCellWidth; ++i) dst[i] = src[i] != 0 ? ink : paper;
  }
}

bool CanDrawInto(const Surface* target, const Surface* sheet) {
  return target != nullptr && sheet != nullptr && target->width >= kGridColumns * kCellWidth &&
         sheet->width >= 256 * kCellWidth && sheet->height >= kCellHeight;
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
  DrawGlyph(*back, *sheet, column, row, character, c.drawnInk, c.drawnPaper);
  back->SetCell(column, row, character, attribute);
}

// After an overflowing frame: the new back buffer becomes a copy of the picture just
// shown, with its blinking cells in the other phase, which is what a full replay gives.
void ResyncBackFromFront(Surface& back, const Surface& front, const Surface& sheet) {
  back.pixels = front.pixels;
  back.cellChar = front.cellChar;
  back.cellAttr = front.cellAttr;
  for (int row = 1; row <= kGridRows; ++row) {
    for (int column = 1; column <= kGridColumns; ++column) {
      const size_t i = static_cast<size_t>(row - 1) * kCellColumns + (column - 1);
      const uint8_t attribute = front.cellAttr[i];
      if (attribute < 128) continue;
      const CellColours c = ColoursFor(attribute, gTextScreen.BlinkPhase);
      DrawGlyph(back, sheet, column, row, front.cellChar[i], c.recordedInk, c.recordedPaper);
    }
  }
}

// The back buffer to draw into; none before the display is started (or after it is
// stopped), when drawing is only recorded.
Surface* DrawingTarget() { return gDisplay.ready ? ThePlatform().BackBuffer() : nullptr; }

}  // namespace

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
  if (gDisplay.ready) {
    Platform& platform = ThePlatform();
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
    platform.Flip();  // a failed flip is ignored; the replay still brings the back buffer up to date
    Surface* back = platform.BackBuffer();
    const Surface* front = platform.FrontBuffer();
    const Surface* sheet = gDisplay.GlyphSheet;
    if (CanDrawInto(back, sheet)) {
      if (gTextScreen.PendingOverflow && front != nullptr && front->pixels.size() == back->pixels.size()) {
        ResyncBackFromFront(*back, *front, *sheet);
      } else {
        for (int k = 0; k < gTextScreen.PendingCount; ++k) {
          const PendingCell& e = gTextScreen.PendingCells[k];
          DrawGlyph(*back, *sheet, e.column, e.row, e.character, e.ink, e.paper);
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
