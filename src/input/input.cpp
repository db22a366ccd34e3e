/*
 * Keeps a snapshot of the keyboard in gInput.KeyState and gathers in downSinceStep the keys that
 * went down between polls. InitInput comes first and ShutdownInput last; in between, PollKeyboard
 * refreshes the snapshot and ForgetTaps drops the gathered presses.
 */
#include "input/input.h"

#include <algorithm>
#include <iterator>

#include "display/display.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace kelmo {

InputState gInput;

int16_t InitInput() {
  if (!TakeRootUse()) return -1;
  // Without an input object the root use stays taken: the application ends anyway.
  if (!ThePlatform().CreateInput()) return -1;
  // A keyboard or mouse that fails to open does not fail the start: both results are dropped.
  InitKeyboard();
  InitMouse();
  return 0;
}

bool InitKeyboard() {
  gInput.keyboard = ThePlatform().OpenKeyboard();
  if (!gInput.keyboard) return false;
  PollKeyboard();
  return true;
}

bool InitMouse() {
  gInput.mouse = ThePlatform().OpenMouse();
  return gInput.mouse;
}

void PollKeyboard() {
  uint8_t before[256];
  std::copy(std::begin(gInput.KeyState), std::end(gInput.KeyState), before);
  // Without a keyboard device every poll reads no key held.
  if (gInput.keyboard)
    ThePlatform().ReadKeyboard(gInput.KeyState);
  else
    std::fill(std::begin(gInput.KeyState), std::end(gInput.KeyState), 0);
  // Only a change from up to down marks a key, and marks add up over several polls.
  for (int key = 0; key < 256; ++key)
    if (before[key] == 0 && gInput.KeyState[key] != 0) gInput.downSinceStep[key] = true;
}

void ForgetTaps() { std::fill(std::begin(gInput.downSinceStep), std::end(gInput.downSinceStep), false); }

void WaitKeyRelease(uint8_t key) {
  // The poll inside the loop is what lets it end.
  while (gInput.KeyState[key] != 0) {
    PollKeyboard();
    YieldToSystem();
  }
}

void ShutdownInput() {
  Platform& platform = ThePlatform();
  if (gInput.keyboard) {
    platform.CloseKeyboard();
    gInput.keyboard = false;
  }
  if (gInput.mouse) {
    platform.CloseMouse();
    gInput.mouse = false;
  }
  GiveRootUse();
}

}  // namespace kelmo
