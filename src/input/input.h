// Keyboard and mouse: the polled 256-entry key state by DirectInput key code.
#pragma once
#include <cstdint>

#include "platform/keys.h"

namespace kelmo {

struct InputState {
  uint8_t KeyState[256]{};
  // Keys a poll saw go down since the last step of the simulation read the keys.
  bool downSinceStep[256]{};
  // A step also reads the keys pressed since the previous one (the program's default);
  // off, a step reads only the keys held at that moment and a tap between two steps is lost.
  bool keepTaps = false;
  bool keyboard = false;
  bool mouse = false;
};

extern InputState gInput;

int16_t InitInput();
bool InitKeyboard();
bool InitMouse();
void PollKeyboard();
void WaitKeyRelease(uint8_t key);
void ShutdownInput();

inline bool KeyHeld(uint8_t key) { return gInput.KeyState[key] != 0; }

// A key as a step of the simulation reads it: held now, or pressed since the previous
// step and let go before this one, so a tap is never lost between two steps (with keepTaps).
inline bool StepKeyHeld(uint8_t key) { return KeyHeld(key) || (gInput.keepTaps && gInput.downSinceStep[key]); }
// Ends a step's reading of the keys: presses seen by it count no more.
void ForgetTaps();

// A command key: true when it is held, once it has been released, so a press acts once.
inline bool KeyPressed(uint8_t key) {
  if (!KeyHeld(key)) return false;
  WaitKeyRelease(key);
  return true;
}

}  // namespace kelmo
