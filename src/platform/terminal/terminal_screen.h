// The 80 x 25 text picture as a terminal shows it, and the escape sequences that
// bring a terminal up to date with it, writing only the cells that changed.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/surface.h"
#include "platform/screen.h"

namespace kelmo {

inline constexpr int kShownColumns = kScreenColumns;
inline constexpr int kShownRows = kScreenRows;

// One cell as the terminal shows it: a code page 437 character, ink and paper as
// palette indices. A hidden blinking character is a blank in its paper colour.
struct ShownCell {
  uint8_t character = 0;
  uint8_t ink = 0;
  uint8_t paper = 0;
  bool operator==(const ShownCell&) const = default;
};

using ShownPicture = std::array<ShownCell, kShownColumns * kShownRows>;

enum class ColourDepth { Ansi16, TrueColour };

struct TerminalPicture {
  ColourDepth depth = ColourDepth::Ansi16;
  int originColumn = 1;  // terminal column and row of cell (1, 1)
  int originRow = 1;
  ShownPicture shown{};
  bool valid = false;  // `shown` is what the terminal holds
};

// The picture a buffer holds: characters and attributes from its cell view. A cell
// with the blink bit shows its ink only where the buffer's pixels hold it visible,
// that is where some pixel of the cell is not the paper colour (a hidden blinking
// character is drawn entirely in paper).
void ReadShownPicture(const Surface& buffer, ShownPicture& picture);

// Appends to `out` what brings the terminal from `terminal.shown` to `picture`.
void RenderPicture(TerminalPicture& terminal, const ShownPicture& picture, std::string& out);

}  // namespace kelmo
