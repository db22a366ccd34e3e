// The window's key events as DirectInput codes: letter keys by the letter they type in
// the user's layout (SDL keycodes) or by their position (SDL scancodes, which are HID
// usages), every other key by its position.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "input/keys.h"

namespace kelmo {

// The DirectInput code of the key at `scancode` typing `keycode`; 0 for none.
uint8_t WindowKeyCode(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock, KeyMapping mapping);

// The keys held in the window, by DirectInput code.
struct WindowKeys {
  uint8_t held[256]{};
  uint8_t pressedAs[SDL_NUM_SCANCODES]{};  // the code each physical key held was pressed as
};

// Applies a key press or release; true when a code changed state. A release lets go of
// the code its key was pressed as, whatever the layout or Num Lock say by then.
bool ApplyKeyEvent(WindowKeys& keys, const SDL_KeyboardEvent& event, KeyMapping mapping);

}  // namespace kelmo
