// Keyboard and mouse: the polled 256-entry key state by DirectInput key code.
#pragma once
#include <cstdint>

#include "input/keys.h"

namespace kelmo {

struct InputState {
  uint8_t KeyState[256]{};
  bool haveInput = false;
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

// A command key: true when it is held, once it has been released, so a press acts once.
inline bool KeyPressed(uint8_t key) {
  if (!KeyHeld(key)) return false;
  WaitKeyRelease(key);
  return true;
}

}  // namespace kelmo
