// Keyboard and mouse: the polled 256-entry key state by DirectInput key code.
#pragma once
#include <cstdint>

#include "platform/keys.h"

namespace kelmo {

// How a step of the simulation reads keys between its polls.
enum class TapRule : uint8_t {
  // Only the keys held at the step count; a tap between two steps is lost.
  Lost,
  // A key pressed since the previous step of play counts at the next one too, unless a
  // screen acted on it; a Shift held with such a tap goes with it. The title board's steps
  // read only the keys held (the program's default).
  Kept,
  // As Kept, but also keys a screen acted on and on the title board, and a tap's Shift
  // only while held: what recordings with the line "# taps: kept" were made under.
  KeptEvenUsed,
};

// The rules a session runs under. The engine's own default is the rules as first built,
// which the frame-hash fixture and recordings that name no rules need; the program turns
// the mends on, and a recording names the ones it was made under.
struct InputRules {
  TapRule taps = TapRule::Lost;
  // A message window closes only on an Enter or Escape pressed while it is open: one
  // still down from before it opened must be let go first.
  bool windowWaitsForNewPress = false;
};

struct InputState {
  uint8_t KeyState[256]{};
  // Keys a poll saw go down since the last step of the simulation read the keys, and that
  // no screen has acted on since.
  bool downSinceStep[256]{};
  // Keys a poll saw held together with a Shift since that step.
  bool shiftedSinceStep[256]{};
  InputRules rules{};
  bool keyboard = false;
  bool mouse = false;
};

extern InputState gInput;

int16_t InitInput();
bool InitKeyboard();
bool InitMouse();
void PollKeyboard();
// Returns once the key is let go; a screen that waits so has acted on the key, which is
// then no tap for the next step.
void WaitKeyRelease(uint8_t key);
void ShutdownInput();

inline bool KeyHeld(uint8_t key) { return gInput.KeyState[key] != 0; }

// A key a screen acted on without waiting for its release: no tap for the next step.
void MarkKeyUsed(uint8_t key);

// A key as a step of the simulation reads it: held now, or (with taps kept) pressed since
// the previous step and let go before this one, so a tap is never lost between two steps.
inline bool StepKeyHeld(uint8_t key) { return KeyHeld(key) || (gInput.rules.taps != TapRule::Lost && gInput.downSinceStep[key]); }
// Shift as a step reads it with the key it took (0 for none): held or tapped, or, when that
// key is a tap let go by now, held with it at a poll since the previous step.
bool StepShiftHeld(uint8_t key);
// Ends a step's reading of the keys: presses seen by it count no more.
void ForgetTaps();
// Entering a screen: keys pressed on the one before are no taps for its steps.
void ForgetTapsOnScreenChange();

// A command key: true when it is held, once it has been released, so a press acts once.
inline bool KeyPressed(uint8_t key) {
  if (!KeyHeld(key)) return false;
  WaitKeyRelease(key);
  return true;
}

}  // namespace kelmo
