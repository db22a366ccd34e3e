// The wait every backend shares: how long a yield may wait for an event, and the held keys
// and buffers the base keeps, seen through a backend that only records what it is asked.
#include "platform/buffered_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

class RecordingBackend final : public BufferedPlatform {
 public:
  RecordingBackend() : BufferedPlatform({.unnamed = 5, .longest = 100}) {}
  int32_t TickCount() override { return now; }
  std::string AppFolder() override { return "/"; }
  using BufferedPlatform::SetKey;
  using BufferedPlatform::QueuePointer;
  using BufferedPlatform::QueueText;
  using BufferedPlatform::ReportTextTyped;
  using BufferedPlatform::KeyPressQueued;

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
    return pumped;
  }

 public:
  WindowEvent pumped = WindowEvent::None;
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

// Pointer events are kept only while editing, in order, moves with the same buttons
// folded into the latest, at most kPointerQueue of them; editing also keeps a press
// from being the player's click.
TEST(BufferedPlatform, KeepsPointerEventsOnlyWhileEditing) {
  using A = PointerAction;
  RecordingBackend p = Ready();
  p.pumped = WindowEvent::MousePress;
  p.QueuePointer({A::Press, 1, 1, kPointerLeft, 0});
  PointerEvent e;
  EXPECT_FALSE(p.TakePointer(e));
  EXPECT_EQ(p.Yield(), WindowEvent::MousePress);

  p.SetEditing(true);
  EXPECT_EQ(p.Yield(), WindowEvent::None);
  const PointerEvent sent[] = {{A::Press, 2, 3, kPointerLeft, 0}, {A::Move, 4, 3, kPointerLeft, 0},
                               {A::Move, 5, 3, kPointerLeft, 0},  {A::Move, 6, 3, 0, 0},
                               {A::Wheel, 6, 3, 0, -1},           {A::Move, 7, 3, 0, 0}};
  for (const PointerEvent& s : sent) p.QueuePointer(s);
  std::vector<PointerEvent> taken;
  while (p.TakePointer(e)) taken.push_back(e);
  const std::vector<PointerEvent> want = {sent[0], sent[2], sent[3], sent[4], sent[5]};
  EXPECT_EQ(taken, want);

  for (size_t i = 0; i < kPointerQueue + 10; ++i) p.QueuePointer({A::Wheel, 1, 1, 0, 1});
  size_t kept = 0;
  while (p.TakePointer(e)) ++kept;
  EXPECT_EQ(kept, kPointerQueue);

  p.QueuePointer({A::Press, 1, 1, kPointerLeft, 0});
  p.SetEditing(false);  // what waits is dropped with the editor
  EXPECT_FALSE(p.TakePointer(e));
  EXPECT_EQ(p.Yield(), WindowEvent::MousePress);
}

std::vector<PressedKey> TakeKeyPresses(RecordingBackend& p) {
  std::vector<PressedKey> taken;
  for (PressedKey k; p.TakeKeyPress(k);) taken.push_back(k);
  return taken;
}

// A key set down types what a US layout types, nothing with Ctrl; a backend that reports
// the text typed gives the press its first character, in the font's codes, and each
// other one is a press of no key; characters the font lacks and control characters are
// dropped.
TEST(BufferedPlatform, KeyPressesCarryTheCharacterTyped) {
  constexpr uint8_t kA = 30, k2 = 3, kLeft = 203;
  RecordingBackend p = Ready();
  p.SetEditing(true);
  p.SetKey(kA, true);
  p.SetKey(KeyLeftShift, true);
  p.SetKey(k2, true);
  p.SetKey(KeyLeftShift, false);
  p.SetKey(KeyLeftControl, true);
  p.SetKey(kA, false);
  p.SetKey(kA, true);
  p.SetKey(KeyLeftControl, false);
  std::vector<PressedKey> want = {
      {kA, false, false, false, 'a'}, {KeyLeftShift, true, false, false, 0}, {k2, true, false, false, '@'},
      {KeyLeftControl, false, true, false, 0}, {kA, false, true, false, 0}};
  EXPECT_EQ(TakeKeyPresses(p), want);

  p.ReportTextTyped();
  p.SetKey(k2, false);
  p.SetKey(k2, true);
  EXPECT_TRUE(p.KeyPressQueued());
  p.QueueText("\xc3\xa9\xe2\x82\xac\x01\xc2\xbd\xff", true);  // é, €, a control byte, ½, no UTF-8
  p.SetKey(kLeft, true);
  p.QueueText("\xe2\x94\x80", false);  // ─ from an input method, with no key
  want = {{k2, false, false, false, 130}, {0, false, false, false, 171}, {kLeft, false, false, false, 0},
          {0, false, false, false, 196}};
  EXPECT_EQ(TakeKeyPresses(p), want);
}

// The cell under a pixel of the picture, also when it is shown scaled and in a mode
// whose text starts lower; points beside it are clamped and marked outside.
TEST(CellAtPixel, FindsTheCellUnderAPoint) {
  const struct {
    double x, y;
    int width, height, top;
    PointerCell cell;
  } cases[] = {
      {0, 0, 640, 350, 0, {1, 1, true}},       {639, 349, 640, 350, 0, {80, 25, true}},
      {8, 14, 640, 350, 0, {2, 2, true}},      {7.9, 13.9, 640, 350, 0, {1, 1, true}},
      {100, 25, 640, 400, 25, {13, 1, true}},  {100, 24, 640, 400, 25, {13, 1, true}},
      {100, 390, 640, 400, 25, {13, 25, true}}, {-1, 100, 640, 350, 0, {1, 8, false}},
      {700, 400, 640, 350, 0, {80, 25, false}},
  };
  for (const auto& c : cases) {
    const PointerCell got = CellAtPixel(c.x, c.y, c.width, c.height, c.top);
    EXPECT_EQ(got.column, c.cell.column) << c.x << "," << c.y;
    EXPECT_EQ(got.row, c.cell.row) << c.x << "," << c.y;
    EXPECT_EQ(got.inside, c.cell.inside) << c.x << "," << c.y;
  }
  // A 640 x 350 picture shown at twice its size from (100, 50).
  const PointerCell scaled = CellAtShownPoint(100 + 2 * 20, 50 + 2 * 30, 100, 50, 1280, 700, 640, 350, 0);
  EXPECT_EQ(scaled.column, 3);
  EXPECT_EQ(scaled.row, 3);
  EXPECT_TRUE(scaled.inside);
}

}  // namespace
}  // namespace kelmo
