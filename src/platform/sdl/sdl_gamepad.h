// Gamepads in the window, through SDL's game controller interface, laid out as on the
// page (platform/gamepad_map.h). Pads may be plugged in and out while playing; what a pad
// held is let go when it goes.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/gamepad_map.h"

namespace kelmo {

// How far the left stick must lean, in SDL's units (of 32767), to count as a direction.
inline constexpr int kSdlStickDeadZone = static_cast<int>(kStickDeadZone * 32768);

struct Gamepads {
  bool started = false;
  std::vector<SDL_GameController*> open;  // one per pad plugged in
  uint8_t held[256]{};                    // the keys the pads hold, by DirectInput code
};

// Starts SDL's game controller interface; the pads already plugged in arrive as events.
void OpenGamepads(Gamepads& pads);
void CloseGamepads(Gamepads& pads);
// Takes a pad being plugged in or out, or one of its buttons or axes moving; true when
// the keys the pads hold changed.
bool HandleGamepadEvent(Gamepads& pads, const SDL_Event& event);

}  // namespace kelmo
