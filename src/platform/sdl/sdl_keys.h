// The window's key events as DirectInput codes: letter keys by the letter they type in
// the user's layout (SDL keycodes) or by their position (SDL scancodes, which are HID
// usages), every other key by its position.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/keys.h"

namespace kelmo {

// The DirectInput code of the key at `scancode` typing `keycode`; 0 for none.
uint8_t WindowKeyCode(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock, KeyMapping mapping);

// The code each physical key held in the window was pressed as.
struct WindowKeys {
  uint8_t pressedAs[SDL_NUM_SCANCODES]{};
};

// The DirectInput code a key press or release changes, or 0 when it changes none (a
// repeat, a key without a code, or a release while another key pressed as the same code
// is still held). A release lets go of the code its key was pressed as, whatever the
// layout or Num Lock say by then.
uint8_t KeyOfEvent(WindowKeys& keys, const SDL_KeyboardEvent& event, KeyMapping mapping);

}  // namespace kelmo
