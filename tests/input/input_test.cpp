#include "input/input.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/display.h"
#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void TearDown() override { SetPlatform(nullptr); }
  HeadlessPlatform& Use(HeadlessConfig config = HeadlessOptions::DefaultTestConfig()) {
    ResetModuleStates();
    platform_ = std::make_unique<HeadlessPlatform>(std::move(config));
    SetPlatform(platform_.get());
    return *platform_;
  }
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(InputTest, KeyboardIsPolledOnceAtSetUp) {
  HeadlessPlatform& p = Use();
  p.SetKey(KeySpace, true);
  ASSERT_EQ(InitInput(), 0);
  EXPECT_EQ(gInput.KeyState[KeySpace], 128);
  EXPECT_EQ(gInput.KeyState[KeyQ], 0);
  p.SetKey(KeySpace, false);
  p.SetKey(KeyUp, true);
  EXPECT_EQ(gInput.KeyState[KeySpace], 128);  // only a poll changes the state
  PollKeyboard();
  EXPECT_EQ(gInput.KeyState[KeySpace], 0);
  EXPECT_TRUE(KeyHeld(KeyUp));
  ShutdownInput();
  EXPECT_FALSE(p.Stats().keyboardOpen);
  EXPECT_FALSE(p.Stats().mouseOpen);
  EXPECT_FALSE(p.Stats().rootAlive);
}

TEST_F(InputTest, DeviceFailures) {
  HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
  config.failMouse = true;
  Use(config);
  EXPECT_EQ(InitInput(), 0);  // start-up goes on without the mouse
  EXPECT_FALSE(gInput.mouse);
  EXPECT_TRUE(gInput.keyboard);
  ShutdownInput();

  config = HeadlessOptions::DefaultTestConfig();
  config.failKeyboard = true;
  HeadlessPlatform& p = Use(config);
  p.SetKey(KeyEnter, true);
  EXPECT_EQ(InitInput(), 0);
  PollKeyboard();  // without a keyboard no key is ever held
  EXPECT_EQ(gInput.KeyState[KeyEnter], 0);
  ShutdownInput();

  config = HeadlessOptions::DefaultTestConfig();
  config.failInput = true;
  Use(config);
  EXPECT_EQ(InitInput(), -1);
  config.failRoot = true;
  Use(config);
  EXPECT_EQ(InitInput(), -1);
}

TEST_F(InputTest, WaitKeyReleaseOnAKeyNotHeldDoesNotPoll) {
  HeadlessPlatform& p = Use();
  ASSERT_EQ(InitInput(), 0);
  p.SetKey(KeyQ, true);  // held now, but not at the last poll
  WaitKeyRelease(KeyQ);
  EXPECT_EQ(gInput.KeyState[KeyQ], 0);
  EXPECT_EQ(p.Stats().yields, 0);
}

TEST_F(InputTest, WaitKeyReleaseReturnsAfterAPollShowsRelease) {
  HeadlessPlatform& p = Use();
  p.SetScript(ParseScript("down Q\nwait 20\nup Q\nwait 1000\n").commands);
  ASSERT_EQ(InitInput(), 0);
  p.Yield();  // the script presses Q
  PollKeyboard();
  ASSERT_TRUE(KeyHeld(KeyQ));
  WaitKeyRelease(KeyQ);
  EXPECT_FALSE(KeyHeld(KeyQ));
  EXPECT_GE(p.Stats().yields, 21);
  EXPECT_LE(p.Stats().yields, 23);
}

TEST_F(InputTest, ClickWhileWaitingEndsTheApplication) {
  HeadlessPlatform& p = Use();
  p.SetScript(ParseScript("down Y\nwait 10\nclick\n").commands);
  ASSERT_EQ(InitInput(), 0);
  p.Yield();
  PollKeyboard();
  EXPECT_THROW(WaitKeyRelease(KeyY), ApplicationEnded);
}

// What a step reads: a key pressed and let go since the previous step counts once;
// a key held across a step, or pressed before it and let go after, as it is polled.
TEST_F(InputTest, StepsSeeEveryTapOnce) {
  HeadlessPlatform& p = Use();
  ASSERT_EQ(InitInput(), 0);
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    gInput.rules.taps = keep ? TapRule::Kept : TapRule::Lost;
    ForgetTaps();
    p.SetKey(KeyRight, true);
    PollKeyboard();
    p.SetKey(KeyRight, false);
    PollKeyboard();
    EXPECT_EQ(StepKeyHeld(KeyRight), keep);  // a tap between two steps
    ForgetTaps();
    EXPECT_FALSE(StepKeyHeld(KeyRight));  // and only once

    p.SetKey(KeyUp, true);
    PollKeyboard();
    EXPECT_TRUE(StepKeyHeld(KeyUp));  // held at the step
    ForgetTaps();
    p.SetKey(KeyUp, false);
    PollKeyboard();
    EXPECT_FALSE(StepKeyHeld(KeyUp));  // let go after a step that saw it: nothing more
    ForgetTaps();
  }
  ShutdownInput();
}

// A tap of an arrow made while a Shift was held fires, even when both are let go at the
// same moment before the step (the page's pad does so); only under the program's rule.
// A key a screen acted on is no tap.
TEST_F(InputTest, AKeptTapKeepsItsShiftAndAUsedKeyIsNoTap) {
  HeadlessPlatform& p = Use();
  ASSERT_EQ(InitInput(), 0);
  for (const TapRule rule : {TapRule::Kept, TapRule::KeptEvenUsed, TapRule::Lost}) {
    SCOPED_TRACE(int(rule));
    gInput.rules.taps = rule;
    p.SetKey(KeyLeftShift, true);
    PollKeyboard();
    ForgetTaps();  // a step saw Shift go down
    p.SetKey(KeyRight, true);
    PollKeyboard();
    p.SetKey(KeyRight, false);
    p.SetKey(KeyLeftShift, false);
    PollKeyboard();
    EXPECT_EQ(StepKeyHeld(KeyRight), rule != TapRule::Lost);
    EXPECT_EQ(StepShiftHeld(KeyRight), rule == TapRule::Kept);
    ForgetTaps();

    p.SetKey(KeyUp, true);
    PollKeyboard();
    p.SetKey(KeyUp, false);
    WaitKeyRelease(KeyUp);
    EXPECT_EQ(StepKeyHeld(KeyUp), rule == TapRule::KeptEvenUsed);
    ForgetTaps();
  }
  ShutdownInput();
}

}  // namespace
}  // namespace kelmo
