// Screens that wait for a key let the backend sleep: their yields name a tick far enough
// ahead that a backend waits for input (up to its longest wait) instead of a millisecond.
#include <gtest/gtest.h>

#include <map>

#include "platform/headless/headless_platform.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

// Counts, by application state, the yields and those that came with a tick named at
// least 100 ms ahead.
class SleepCountingPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  void WakeAt(int32_t tick) override {
    named_ = true;
    tick_ = tick;
    HeadlessPlatform::WakeAt(tick);
  }
  WindowEvent Yield() override {
    const int32_t ahead = static_cast<int32_t>(static_cast<uint32_t>(tick_) - static_cast<uint32_t>(TickCount()));
    ++yields[gShell.AppState];
    if (named_ && ahead >= 100) ++sleeping[gShell.AppState];
    named_ = false;
    return HeadlessPlatform::Yield();
  }
  std::map<int32_t, int> yields;
  std::map<int32_t, int> sleeping;

 private:
  bool named_ = false;
  int32_t tick_ = 0;
};

TEST(Idle, TheSelectorAndBothPromptsSleepUntilAKey) {
  ResetModuleStates();
  gShell.haveSeed = true;
  gShell.seed = 1;
  SleepCountingPlatform platform(HeadlessOptions::DefaultTestConfig());
  platform.SetScript(ParseScript("wait 100\ntap W\nwait 500\ntap Enter\nwait 300\n"  // the selector loads the demo
                                 "tap Q\nwait 500\ntap N\nwait 300\n"                 // the quit prompt, and back
                                 "tap P\nwait 300\ntap Q\nwait 500\ntap N\nwait 300\n")  // the end-game prompt
                         .commands);
  gShell.WorldSearchFolder = platform.AppFolder();
  SetPlatform(&platform);
  EXPECT_THROW(Form_Load(), ApplicationEnded);
  SetPlatform(nullptr);
  for (const int32_t state : {StateSelector, StateQuitPrompt, StateExitGamePrompt}) {
    ASSERT_GT(platform.yields[state], 0) << state;
    // All but the yields that wait for a key's release.
    EXPECT_GT(platform.sleeping[state] * 10, platform.yields[state] * 9) << state;
  }
  EXPECT_GT(platform.yields[StateGame], 0);
}

}  // namespace
}  // namespace kelmo
