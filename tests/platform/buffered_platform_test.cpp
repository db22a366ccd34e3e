// The wait every backend shares: how long a yield may wait for an event, and the held keys
// and buffers the base keeps, seen through a backend that only records what it is asked.
#include "platform/buffered_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace {

class RecordingBackend final : public BufferedPlatform {
 public:
  RecordingBackend() : BufferedPlatform({.unnamed = 5, .longest = 100}) {}
  int32_t TickCount() override { return now; }
  std::string AppFolder() override { return "/"; }
  using BufferedPlatform::SetKey;

  int32_t now = 1000;
  int32_t lastUntil = 0;
  bool changesOnShow = true;
  int presents = 0;

 private:
  bool Present(const Surface&) override {
    ++presents;
    return changesOnShow;
  }
  WindowEvent Pump(int32_t until) override {
    lastUntil = until;
    return WindowEvent::None;
  }
};

RecordingBackend Ready() {
  RecordingBackend p;
  p.SetMode(640, 350, 32);
  p.CreateFlipChain();
  return p;
}

TEST(BufferedPlatform, AYieldWaitsUntilTheNamedTickWithinItsLimits) {
  struct Case {
    const char* what;
    bool named;
    int32_t tick;
    int32_t until;
  };
  const Case cases[] = {
      {"no tick named: the short wait", false, 0, 1005},
      {"a tick ahead", true, 1040, 1040},
      {"a tick beyond the longest wait", true, 5000, 1100},
      {"a tick passed", true, 900, 1000},
  };
  for (const Case& c : cases) {
    RecordingBackend p = Ready();
    if (c.named) p.WakeAt(c.tick);
    p.Yield();
    EXPECT_EQ(p.lastUntil, c.until) << c.what;
    p.Yield();  // a named tick holds for one yield only
    EXPECT_EQ(p.lastUntil, 1005) << c.what;
  }
  RecordingBackend p = Ready();
  p.now = 0x7FFFFFF0;  // the tick count passes its largest signed value 32 ms later
  p.WakeAt(static_cast<int32_t>(0x80000010u));
  p.Yield();
  EXPECT_EQ(p.lastUntil, static_cast<int32_t>(0x80000010u));
}

TEST(BufferedPlatform, NoWaitAfterAPictureChangedOnShow) {
  RecordingBackend p = Ready();
  p.WakeAt(1050);
  ASSERT_TRUE(p.Flip());
  p.Yield();
  EXPECT_EQ(p.lastUntil, 1000);
  p.changesOnShow = false;  // the same picture again: nothing new to see, so it may wait
  p.WakeAt(1050);
  p.ShowFront();
  p.Yield();
  EXPECT_EQ(p.lastUntil, 1050);
  EXPECT_EQ(p.presents, 2);
}

TEST(BufferedPlatform, BuffersNeedAModeAndKeysAnOpenKeyboard) {
  RecordingBackend p;
  EXPECT_FALSE(p.CreateFlipChain());
  EXPECT_FALSE(p.Flip());
  EXPECT_EQ(p.FrontBuffer(), nullptr);
  p.SetMode(640, 400, 32);
  ASSERT_TRUE(p.CreateFlipChain());
  EXPECT_EQ(p.BackBuffer()->height, 400);

  EXPECT_TRUE(p.SetKey(30, true));
  EXPECT_FALSE(p.SetKey(30, true));  // no change
  uint8_t keys[256];
  p.ReadKeyboard(keys);
  EXPECT_EQ(keys[30], 0);  // the keyboard is not open yet
  p.OpenKeyboard();
  p.ReadKeyboard(keys);
  EXPECT_EQ(keys[30], 128);
}

}  // namespace
}  // namespace kelmo
