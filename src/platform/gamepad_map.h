// What a gamepad's buttons do, for the window's pads and the page's alike: the d-pad and
// the left stick are the arrows, the south face button is Shift (with a direction it
// fires), Start is Enter, Back is Escape, north is Y and east N on the prompts, west is P
// and the left shoulder W on the title screen.
#pragma once
#include <cstdint>

#include "platform/keys.h"

namespace kelmo {

// Buttons by their place in the standard layout (the browser's Gamepad API numbers them so;
// the window's backend names them as SDL does).
enum class PadButton : uint8_t {
  South = 0, East = 1, West = 2, North = 3, LeftShoulder = 4, Back = 8, Start = 9,
  DpadUp = 12, DpadDown = 13, DpadLeft = 14, DpadRight = 15,
};

struct PadButtonKey {
  PadButton button;
  uint8_t key;  // the key it holds (a DirectInput code of keys.h)
};

inline constexpr PadButtonKey kPadButtonKeys[] = {
    {PadButton::DpadUp, KeyUp},         {PadButton::DpadDown, KeyDown}, {PadButton::DpadLeft, KeyLeft},
    {PadButton::DpadRight, KeyRight},   {PadButton::South, KeyLeftShift}, {PadButton::Start, KeyEnter},
    {PadButton::Back, KeyEscape},       {PadButton::North, KeyY},       {PadButton::East, KeyN},
    {PadButton::West, KeyP},            {PadButton::LeftShoulder, KeyW},
};

// How far the left stick must lean, of its full lean, to count as a direction, and the key
// each way it leans holds (the way it leans most).
inline constexpr double kStickDeadZone = 0.5;
struct StickKeys {
  uint8_t left, right, up, down;
};
inline constexpr StickKeys kStickKeys{KeyLeft, KeyRight, KeyUp, KeyDown};

}  // namespace kelmo
