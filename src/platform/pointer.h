// Input as the editor reads it, in order: pointer presses, releases, moves and wheel turns
// on the cells of the 80 x 25 text screen, and key presses. Backends turn their events
// into these.
#pragma once
#include <cstdint>

#include "platform/screen.h"

namespace kelmo {

enum class PointerAction : uint8_t { Press, Release, Move, Wheel };
enum PointerButton : uint8_t { kPointerLeft = 1, kPointerRight = 2, kPointerMiddle = 4 };

inline constexpr int kPointerColumns = kScreenColumns;
inline constexpr int kPointerRows = kScreenRows;

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  uint8_t column = 1;   // 1..80, as DrawCell and screen dumps count
  uint8_t row = 1;      // 1..25
  uint8_t buttons = 0;  // Press and Release: the one button; Move: the buttons held; Wheel: 0
  int8_t wheel = 0;     // Wheel: +1 away from the user, -1 towards
  bool operator==(const PointerEvent&) const = default;
};

// A key press as the editor reads it, in the order presses came: the key (by DirectInput
// code), the modifiers held with it and the character it typed. A key the keyboard
// repeats is pressed again; a character typed with no key of its own (the page's
// on-screen keyboard, a terminal's é) is a press of code 0.
struct PressedKey {
  uint8_t code = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  uint8_t typed = 0;  // the character typed, as the font's code; 0 for none
  bool operator==(const PressedKey&) const = default;
};

// A text cell, and whether the point it was found for lay on the picture at all.
struct PointerCell {
  uint8_t column = 1;
  uint8_t row = 1;
  bool inside = false;
};

// The text cell under pixel (x, y) of the engine's picture of width x height pixels whose
// text starts at pixel line `glyphTop`, clamped onto the 80 x 25 screen.
PointerCell CellAtPixel(double x, double y, int width, int height, int glyphTop);

// The same for a picture shown scaled into the rectangle at (left, top) of the given size
// (in the pixels of the point).
PointerCell CellAtShownPoint(double x, double y, int left, int top, int shownWidth, int shownHeight,
                             int width, int height, int glyphTop);

}  // namespace kelmo
