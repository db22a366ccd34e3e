// Terminals report key presses and their automatic repeats, never a release. This
// turns them into the held-key state the engine polls: a key counts as held from a
// press until no repeat has come for a little while.
//
// A fresh press is held for one step of the simulation clock (150 ms), so a tap is
// seen by exactly one step and moves the player one cell. Repeats keep the key held
// while they come, each for kRepeatHold more; that covers repeat rates down to about
// 12 a second, and a released key stops within 100 ms (at most one more step).
// Between the first press and the first repeat (the keyboard's repeat delay, 250 to
// 660 ms) the key counts as released: bridging that gap would turn every tap into
// three or four steps, and a tap that moves exactly one cell matters more on a grid
// than an unbroken start of a long walk.
//
// Terminals that report releases as well give the exact held state: a key is held
// from its press to its release. Should a release be lost (the terminal losing the
// focus, say), the key is let go once kLostReleaseHold passes without a repeat.
#pragma once
#include <cstdint>

#include "platform/screen.h"

namespace kelmo {

inline constexpr int32_t kPressHold = kStepPeriodMs;
inline constexpr int32_t kRepeatHold = 100;
inline constexpr int32_t kLostReleaseHold = 1000;

struct KeyHold {
  bool held[256]{};
  int32_t until[256]{};  // tick count at which a held key counts as released
};

// Records a press (or repeat) of `code` at `now` from a terminal that reports no releases.
void PressKey(KeyHold& hold, uint8_t code, int32_t now);
// From a terminal that reports releases: a press or repeat, and a release.
void HoldKey(KeyHold& hold, uint8_t code, int32_t now);
void ReleaseKey(KeyHold& hold, uint8_t code);
// Fills `state` (128 held, 0 not) as of `now`, forgetting keys whose time is up.
void ReadHeldKeys(KeyHold& hold, int32_t now, uint8_t (&state)[256]);

}  // namespace kelmo
