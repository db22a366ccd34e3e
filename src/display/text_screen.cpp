#include "display/text_screen.h"

#include <algorithm>

#include "display/display.h"
#include "platform/palette.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace kelmo {

TextScreenState gTextScreen;

namespace {

constexpr int kCellWidth = kCellPixelWidth;
constexpr int kCellHeight = kCellPixelHeight;
constexpr int kGridColumns = kScreenColumns;
constexpr int kGridRows = 35;  // rows the primitives accept; the screens use 1..25

struct CellColours {
  uint32_t drawnInk, drawnPaper, recordedInk, recordedPaper;
};

CellColours ColoursFor(uint8_t attribute, bool blinkShown) {
  const uint32_t ink = gTextScreen.InkTable[attribute];
  const uint32_t paper = gTextScreen.PaperTable[attribute];
  if (attribute < 128) return {ink, paper, ink, paper};
  if (blinkShown) return {ink, paper, paper, paper};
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
void MarkCell(Surface& target, uint8_t column, uint8_t row, uint8_t character, uint8_t attribute, uint32_t ink,
              uint32_t paper) {
  const CellPlace place{column, row};
  target.MarkCells({&place, 1}, character, attribute, ink, paper, gTextScreen.GlyphRowsOf, gDisplay.TopOffset);
}

// Draws one glyph in one attribute at each of `places` in turn (places off the grid are
// left out); `back` is null when nothing can be drawn into.
void DrawRecordedCells(Surface* back, std::span<const CellPlace> places, uint8_t character,
                       uint8_t attribute) {
  const CellColours c = ColoursFor(attribute, gTextScreen.BlinkPhase);
  int count = gTextScreen.PendingCount;
  for (const CellPlace& p : places) {
    if (!InGrid(p.column, p.row)) continue;
    if (count >= kPendingCapacity) {
      gTextScreen.PendingOverflow = true;
      break;
    }
    gTextScreen.PendingCells[count++] = PendingCell{character, attribute, c.recordedInk, c.recordedPaper, p.column, p.row};
  }
  gTextScreen.PendingCount = static_cast<int16_t>(count);
  if (back == nullptr) return;
  back->MarkCells(places, character, attribute, c.drawnInk, c.drawnPaper, gTextScreen.GlyphRowsOf,
                  gDisplay.TopOffset);
}

void ReleaseHeldRun() {
  HeldRun& held = gTextScreen.Held;
  if (held.back == nullptr) return;
  held.back->MarkCells(std::span(held.places).first(held.count), held.character, held.attribute, held.ink,
                       held.paper, gTextScreen.GlyphRowsOf, held.top);
  held.back = nullptr;
}

// True when the run would record nothing, the frame having overflowed its list: its marks
// can then wait.
bool CanHold(std::span<const CellPlace> places) {
  return gTextScreen.PendingOverflow && places.size() <= gTextScreen.Held.places.size();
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
      MarkCell(back, static_cast<uint8_t>(column), static_cast<uint8_t>(row), front.cellChar[i], attribute,
               c.recordedInk, c.recordedPaper);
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

Surface* DrawableTarget() {
  Surface* back = DrawingTarget();
  return CanDrawInto(back, gDisplay.GlyphSheet) ? back : nullptr;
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
  ReleaseHeldRun();
  const CellPlace place{static_cast<uint8_t>(column), static_cast<uint8_t>(row)};
  DrawRecordedCells(DrawableTarget(), {&place, 1}, character, attribute);
}

void DrawCells(std::span<const CellPlace> places, uint8_t character, uint8_t attribute) {
  Surface* back = DrawableTarget();
  HeldRun& held = gTextScreen.Held;
  const bool sameCells = held.back != nullptr && held.back == back && held.count == places.size() &&
                         std::equal(places.begin(), places.end(), held.places.begin(),
                                    [](const CellPlace& a, const CellPlace& b) { return a.column == b.column && a.row == b.row; });
  if (!sameCells) ReleaseHeldRun();
  if (back == nullptr || !CanHold(places)) {
    DrawRecordedCells(back, places, character, attribute);
    return;
  }
  const CellColours c = ColoursFor(attribute, gTextScreen.BlinkPhase);
  if (!sameCells) std::copy(places.begin(), places.end(), held.places.begin());
  held.back = back;
  held.count = places.size();
  held.character = character;
  held.attribute = attribute;
  held.ink = c.drawnInk;
  held.paper = c.drawnPaper;
  held.top = gDisplay.TopOffset;
}

void DrawString(int32_t column, int32_t row, std::string_view text, uint8_t attribute) {
  ReleaseHeldRun();
  Surface* back = DrawableTarget();
  for (size_t k = 0; k < text.size(); ++k) {
    const int64_t c = static_cast<int64_t>(column) + static_cast<int64_t>(k);
    if (c > kGridColumns || !InGrid(static_cast<int32_t>(c), row)) return;
    const CellPlace place{static_cast<uint8_t>(c), static_cast<uint8_t>(row)};
    DrawRecordedCells(back, {&place, 1}, static_cast<uint8_t>(text[k]), attribute);
  }
}

void ClearScreen() {
  gTextScreen.Held.back = nullptr;  // cleared away with the rest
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
  gTextScreen.BlinkPhase = false;
  gTextScreen.PendingCount = 0;
  gTextScreen.PendingOverflow = false;
}

void PresentFrame() {
  ReleaseHeldRun();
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
          MarkCell(*back, e.column, e.row, e.character, e.attribute, e.ink, e.paper);
        }
      }
    }
  }
  gTextScreen.PendingCount = 0;
  gTextScreen.PendingOverflow = false;
  gTextScreen.BlinkPhase = !gTextScreen.BlinkPhase;
}

}  // namespace kelmo
