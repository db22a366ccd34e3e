/*
 * Keeps a held flag and a deadline for each key code: a press sets both, a repeat may extend the
 * deadline, a release clears the flag at once, and reading the state drops keys whose deadline has
 * come.
 */
#include "platform/terminal/key_hold.h"

namespace kelmo {
namespace {

// Signed distance from `now` to `then`, safe across the tick count's wrap.
int32_t Until(int32_t then, int32_t now) {
  return static_cast<int32_t>(static_cast<uint32_t>(then) - static_cast<uint32_t>(now));
}

int32_t Later(int32_t now, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(ms));
}

}  // namespace

void PressKey(KeyHold& hold, uint8_t code, int32_t now) {
  if (hold.held[code] && Until(hold.until[code], now) > 0) {
    // A repeat may lengthen the hold but never shortens it: 20 ms after a press the 130 ms left
    // stay, while after 80 ms the 70 left become 100.
    if (Until(hold.until[code], now) < kRepeatHold) hold.until[code] = Later(now, kRepeatHold);
    return;
  }
  hold.held[code] = true;
  hold.until[code] = Later(now, kPressHold);
}

void HoldKey(KeyHold& hold, uint8_t code, int32_t now) {
  hold.held[code] = true;
  hold.until[code] = Later(now, kLostReleaseHold);
}

void ReleaseKey(KeyHold& hold, uint8_t code) { hold.held[code] = false; }

void ReadHeldKeys(KeyHold& hold, int32_t now, uint8_t (&state)[256]) {
  for (int k = 0; k < 256; ++k) {
    if (hold.held[k] && Until(hold.until[k], now) <= 0) hold.held[k] = false;
    state[k] = hold.held[k] ? 128 : 0;
  }
}

}  // namespace kelmo
