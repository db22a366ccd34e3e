/*
 * Keeps the keyboard and mouse state, `gInput`, that screens and simulation steps share. Polls
 * refresh the held keys and also collect the presses and Shifts seen since the last step, so a key
 * already let go can still count. `ForgetTaps` empties that collection, and the tap rule decides
 * whether a screen's use of a key takes it out too.
 */
#include "input/input.h"

#include <algorithm>
#include <iterator>

#include "display/display.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace kelmo {

InputState gInput;

// A keyboard or mouse that fails to open is no failure here: the result is still 0.
int16_t InitInput() {
  if (!TakeRootUse()) return -1;
  // Without an input object the root use stays taken: the application ends anyway.
  if (!ThePlatform().CreateInput()) return -1;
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
  // The old state tells a key going down from one held: held for ten polls, a key sets its flag at
  // the first.
  uint8_t before[256];
  std::copy(std::begin(gInput.KeyState), std::end(gInput.KeyState), before);
  // Without a keyboard device every poll reads no key held.
  if (gInput.keyboard)
    ThePlatform().ReadKeyboard(gInput.KeyState);
  else
    std::fill(std::begin(gInput.KeyState), std::end(gInput.KeyState), 0);
  const bool shift = KeyHeld(KeyLeftShift) || KeyHeld(KeyRightShift);
  for (int key = 0; key < 256; ++key) {
    if (before[key] == 0 && gInput.KeyState[key] != 0) gInput.downSinceStep[key] = true;
    if (shift && gInput.KeyState[key] != 0) gInput.shiftedSinceStep[key] = true;
  }
}

void ForgetTaps() {
  std::fill(std::begin(gInput.downSinceStep), std::end(gInput.downSinceStep), false);
  std::fill(std::begin(gInput.shiftedSinceStep), std::end(gInput.shiftedSinceStep), false);
}

void ForgetTapsOnScreenChange() {
  if (gInput.rules.taps != TapRule::KeptEvenUsed) ForgetTaps();
}

void MarkKeyUsed(uint8_t key) {
  if (gInput.rules.taps == TapRule::KeptEvenUsed) return;
  gInput.downSinceStep[key] = false;
  gInput.shiftedSinceStep[key] = false;
}

bool StepShiftHeld(uint8_t key) {
  if (StepKeyHeld(KeyLeftShift) || StepKeyHeld(KeyRightShift)) return true;
  // After a Shift+A tapped and let go between two steps, the flag of A still tells of the Shift.
  return gInput.rules.taps == TapRule::Kept && key != 0 && !KeyHeld(key) && gInput.shiftedSinceStep[key];
}

void WaitKeyRelease(uint8_t key) {
  // Ends without a keyboard too, as the poll then clears the array.
  while (gInput.KeyState[key] != 0) {
    PollKeyboard();
    YieldToSystem();
  }
  MarkKeyUsed(key);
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
