// Keyboard and mouse: the polled 256-entry key state by DirectInput key code.
#pragma once
#include <cstdint>

namespace kelmo {

// DirectInput key codes the application reads.
enum KeyCode : uint8_t {
  KeyEscape = 1,
  KeyQ = 16,
  KeyW = 17,
  KeyT = 20,
  KeyY = 21,
  KeyP = 25,
  KeyEnter = 28,
  KeyLeftShift = 42,
  KeyN = 49,
  KeyRightShift = 54,
  KeySpace = 57,
  KeyF12 = 88,
  KeyUp = 200,
  KeyLeft = 203,
  KeyRight = 205,
  KeyDown = 208,
};

struct InputState {
  uint8_t KeyState[256]{};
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
