#include "platform/sdl/sdl_keys.h"

namespace kelmo {

uint8_t WindowKeyCode(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock, KeyMapping mapping) {
  const uint8_t position = DirectInputCodeFromHidUsage(scancode);
  if (mapping == KeyMapping::Position) return position;
  if (const uint8_t letter = LetterKey(static_cast<char32_t>(keycode))) return letter;
  // A key that sits where a US keyboard has a letter but types something else here acts
  // as the US key for that character, or as nothing: it must not act as the letter.
  const KeyInfo* key = KeyByUsage(scancode);
  if (key != nullptr && LetterKey(static_cast<unsigned char>(key->plain)) != 0)
    return keycode > 0 && keycode < 0x80 ? KeyTyping(static_cast<unsigned char>(keycode)).code : 0;
  return KeypadAsMainKey(position, numLock);
}

uint8_t KeyOfEvent(WindowKeys& keys, const SDL_KeyboardEvent& event, KeyMapping mapping) {
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  uint8_t& pressedAs = keys.pressedAs[scancode];
  if (event.type == SDL_KEYDOWN) {
    if (pressedAs != 0) return 0;  // a repeat
    pressedAs = WindowKeyCode(scancode, event.keysym.sym, (event.keysym.mod & KMOD_NUM) != 0, mapping);
    return pressedAs;
  }
  const uint8_t code = pressedAs;
  pressedAs = 0;
  for (const uint8_t other : keys.pressedAs)
    if (other == code) return 0;
  return code;
}

}  // namespace kelmo
