/*
 * Checks how key presses from a terminal, which may not report releases, are turned into keys that
 * read as held for a time. PressKey starts or extends a timed hold, HoldKey is for keys whose
 * release will be reported through ReleaseKey, and ReadHeldKeys gives the state at a given tick.
 * The tests pass the time in, so no clock is involved.
 */
#include "platform/terminal/key_hold.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelmo {
namespace {

constexpr uint8_t kRight = 205;
constexpr int32_t kStep = 150;

bool Held(KeyHold& hold, int32_t now, uint8_t code = kRight) {
  // The array starts uninitialised, so ReadHeldKeys must write the entry even for a key that is
  // up.
  uint8_t state[256];
  ReadHeldKeys(hold, now, state);
  return state[code] != 0;
}

TEST(KeyHold, TapIsHeldForOneStep) {
  KeyHold hold;
  EXPECT_FALSE(Held(hold, 1000));
  PressKey(hold, kRight, 1000);
  EXPECT_TRUE(Held(hold, 1000));
  EXPECT_TRUE(Held(hold, 1000 + kPressHold - 1));
  EXPECT_FALSE(Held(hold, 1000 + kPressHold));
  EXPECT_FALSE(Held(hold, 1000, 203));  // other keys stay up
}

// Steps sample the keys every 150 ms; a tap at any phase is seen by exactly one of them.
TEST(KeyHold, TapIsSeenByExactlyOneStepWhateverItsPhase) {
  for (int32_t phase = 0; phase < kStep; ++phase) {
    KeyHold hold;
    const int32_t press = 1000 + phase;
    PressKey(hold, kRight, press);
    int seen = 0;
    // This pins kPressHold to exactly 150: a press at 1000 must be over by the step at 1150, and a
    // press at 1001 must still be held then, 149 ms later.
    for (int32_t step = 1000; step < 2000; step += kStep)
      if (step >= press) seen += Held(hold, step) ? 1 : 0;
    EXPECT_EQ(seen, 1) << "phase " << phase;
  }
}

// A held key: the press, the keyboard's repeat delay, then repeats every 33 ms.
TEST(KeyHold, RepeatsKeepTheKeyHeldAndReleaseFollowsTheLastOne) {
  // Integer division finds the last repeat not after 2000: 1500 / 33 is 45, so it falls at 500 +
  // 1485 = 1985.
  const int32_t last = 500 + (2000 - 500) / 33 * 33;
  KeyHold replay;
  PressKey(replay, kRight, 0);
  int32_t nextRepeat = 500;
  for (int32_t now = 0; now < 2300; ++now) {
    if (now == nextRepeat && now <= 2000) {
      PressKey(replay, kRight, now);
      nextRepeat += 33;
    }
    // Between the end of the first hold and the first repeat at 500 the key reads as up, although
    // it is physically down.
    const bool expected = now < kPressHold || (now >= 500 && now < last + kRepeatHold);
    ASSERT_EQ(Held(replay, now), expected) << "at " << now;
  }
}

TEST(KeyHold, RepeatNeverShortensAPress) {
  KeyHold hold;
  PressKey(hold, kRight, 0);
  PressKey(hold, kRight, 20);  // 20 + kRepeatHold < kPressHold
  EXPECT_TRUE(Held(hold, kPressHold - 1));
  EXPECT_FALSE(Held(hold, kPressHold));
  PressKey(hold, kRight, 300);
  PressKey(hold, kRight, 400);  // a repeat: held until 500
  EXPECT_TRUE(Held(hold, 499));
  EXPECT_FALSE(Held(hold, 500));
}

TEST(KeyHold, ReportedReleaseEndsTheHoldAndALostOneTimesOut) {
  KeyHold hold;
  HoldKey(hold, kRight, 0);
  EXPECT_TRUE(Held(hold, 900));
  ReleaseKey(hold, kRight);
  EXPECT_FALSE(Held(hold, 901));
  HoldKey(hold, kRight, 1000);
  // The repeat restarts the timeout, so the limit below counts from 1500, not 1000.
  HoldKey(hold, kRight, 1500);  // a repeat
  EXPECT_TRUE(Held(hold, 1500 + kLostReleaseHold - 1));
  EXPECT_FALSE(Held(hold, 1500 + kLostReleaseHold));
}

TEST(KeyHold, TimesAcrossTheTickWrap) {
  KeyHold hold;
  PressKey(hold, kRight, INT32_MAX - 10);
  EXPECT_TRUE(Held(hold, INT32_MAX));
  // INT32_MIN comes 11 ticks after the press, so this moment is kPressHold - 1 after it and the
  // next line exactly kPressHold.
  EXPECT_TRUE(Held(hold, INT32_MIN + kPressHold - 12));
  EXPECT_FALSE(Held(hold, INT32_MIN + kPressHold - 11));
}

}  // namespace
}  // namespace kelmo
