/*
 * Checks how window key events become key codes, first as a pure mapping and then with the state
 * that pairs presses and releases. WindowKeyCode picks a code from the scancode, the keycode and
 * Num Lock under one of two mappings: by the letter typed or by the key's place. KeyOfEvent
 * applies that to an SDL event and records in WindowKeys what each key holds, so its answer
 * depends on the events before it. It returns 0 when an event changes nothing.
 */
#ifdef KELMO_TEST_WITH_SDL
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Key events as X delivers them in a few layouts: the key's place (scancode), what it
// types there (keycode), and the code each mapping gives.
TEST(WindowKeys, LettersFollowTheLayoutOrThePosition) {
  const struct {
    const char* what;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    bool numLock;
    uint8_t byLetter, byPosition;
  } cases[] = {
      {"US W", SDL_SCANCODE_W, 'w', false, KeyW, KeyW},
      {"AZERTY W (where US has Z)", SDL_SCANCODE_Z, 'w', false, KeyW, 44},
      {"AZERTY Z (where US has W)", SDL_SCANCODE_W, 'z', false, 44, KeyW},
      {"AZERTY Q (where US has A)", SDL_SCANCODE_A, 'q', false, KeyQ, 30},
      {"AZERTY M (where US has ;)", SDL_SCANCODE_SEMICOLON, 'm', false, 50, 39},
      {"AZERTY , (where US has M)", SDL_SCANCODE_M, ',', false, 51, 50},
      {"QWERTZ Y (where US has Z)", SDL_SCANCODE_Z, 'y', false, KeyY, 44},
      {"Dvorak , (where US has W)", SDL_SCANCODE_W, ',', false, 51, KeyW},
      {"Dvorak P (where US has R)", SDL_SCANCODE_R, 'p', false, KeyP, 19},
      {"Dvorak N (where US has L)", SDL_SCANCODE_L, 'n', false, KeyN, 38},
      {"a letter key typing no ASCII", SDL_SCANCODE_Q, 0xE9, false, 0, KeyQ},
      {"AZERTY 1 (types &)", SDL_SCANCODE_1, '&', false, 2, 2},
      {"arrow", SDL_SCANCODE_UP, SDLK_UP, false, KeyUp, KeyUp},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, false, KeyEnter, KeyEnter},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, KeyEscape, KeyEscape},
      {"Space", SDL_SCANCODE_SPACE, ' ', false, KeySpace, KeySpace},
      {"Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false, KeyLeftShift, KeyLeftShift},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, false, KeyF12, KeyF12},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, KeyEnter, 156},
      {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, false, KeyUp, 72},
      {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, true, 72, 72},
      {"keypad 2, Num Lock off", SDL_SCANCODE_KP_2, SDLK_KP_2, false, KeyDown, 80},
      {"unknown key", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, false, 0, 0},
  };
  for (const auto& c : cases) {
    // By letter, the key in the W place on AZERTY types "z" and gives 44. A letter key typing no
    // ASCII gives 0 instead of falling back to its place, but the digit key typing "&" still gives
    // the digit's code 2.
    EXPECT_EQ(WindowKeyCode(c.scancode, c.keycode, c.numLock, KeyMapping::Letter), c.byLetter) << c.what;
    // By position, the keypad keeps its own codes whatever Num Lock says: 8 stays 72 and keypad
    // Enter stays 156, where the letter mapping gives Up (with Num Lock off) and Enter.
    EXPECT_EQ(WindowKeyCode(c.scancode, c.keycode, c.numLock, KeyMapping::Position), c.byPosition) << c.what;
  }
}

SDL_KeyboardEvent KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = 0) {
  // Zeroing the event leaves SDL's repeat flag at 0, so the repeated press in the next test has to
  // be recognised from the state in WindowKeys.
  SDL_KeyboardEvent e{};
  e.type = type;
  e.keysym.scancode = scancode;
  e.keysym.sym = keycode;
  e.keysym.mod = mod;
  return e;
}

// A release lets go of what the press held, even when Num Lock changed in between, and
// a code two keys hold stays held until both are up.
TEST(WindowKeys, ReleasesMatchTheirPresses) {
  WindowKeys keys;
  const KeyMapping letter = KeyMapping::Letter;
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8), letter), KeyUp);
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8), letter), 0);  // repeat
  // Num Lock is now on, so mapping this release afresh would give 72 and leave Up held; the code
  // recorded at the press is returned instead.
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), letter), KeyUp);

  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), letter), KeyEnter);
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), letter), KeyEnter);
  // Both keys hold the Enter code, so the first release reports nothing and the second one lets
  // go.
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN), letter), 0);  // still held
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYUP, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), letter), KeyEnter);
  EXPECT_EQ(KeyOfEvent(keys, KeyEvent(SDL_KEYUP, SDL_SCANCODE_W, 'w'), letter), 0);  // never pressed
}

}  // namespace
}  // namespace kelmo
#endif
