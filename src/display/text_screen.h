// The 80 x 25 text screen: palette, attribute bytes, blinking by buffer flips, and
// the drawing primitives every screen uses.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/surface.h"

namespace kelmo {

inline constexpr int kPendingCapacity = 4096;

struct PendingCell {
  uint8_t character = 0;
  uint8_t attribute = 0;  // kept so the buffers' text view follows the replay
  uint32_t ink = 0;
  uint32_t paper = 0;
  uint8_t column = 0;
  uint8_t row = 0;
};

// The latest run of cells drawn (DrawCells) in a frame that has overflowed the pending
// list, not yet marked: a run of the same cells that follows replaces it unseen, so a
// board-wide #change repeated through a tick marks its cells once. Anything else drawn,
// and presenting the frame, first marks the held run in the back buffer.
struct HeldRun {
  Surface* back = nullptr;  // none is held
  std::array<CellPlace, kCellColumns * kCellRows> places{};
  size_t count = 0;
  uint8_t character = 0;
  uint8_t attribute = 0;
  uint32_t ink = 0;
  uint32_t paper = 0;
  int top = 0;
};

struct TextScreenState {
  std::array<uint32_t, 16> Palette{};
  std::array<uint32_t, 256> InkTable{};
  std::array<uint32_t, 256> PaperTable{};
  bool BlinkPhase = false;  // true while blinking characters are shown
  std::array<PendingCell, kPendingCapacity> PendingCells{};
  int16_t PendingCount = 0;
  // More cells were drawn this frame than the list holds: the next PresentFrame copies
  // the shown picture into the new back buffer instead of replaying.
  bool PendingOverflow = false;
  // Each glyph of the sheet as row bits, read at display start-up and by ClearScreen.
  std::array<GlyphRows, 256> GlyphRowsOf{};
  HeldRun Held;
};

extern TextScreenState gTextScreen;

void BuildColourTables();
void ReadGlyphRows();
void DrawCell(int32_t column, int32_t row, uint8_t character, uint8_t attribute);
// The same as DrawCell at each place in turn, with one glyph and attribute for all.
void DrawCells(std::span<const CellPlace> places, uint8_t character, uint8_t attribute);
void DrawString(int32_t column, int32_t row, std::string_view text, uint8_t attribute);
void ClearScreen();
void PresentFrame();

}  // namespace kelmo
