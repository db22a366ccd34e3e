// The page's recent pictures as the wrapper fills them: each presented picture that differs
// from the one before, as the rows between the first and last that changed, at the tick it
// was presented; pictures drawn straight on the front count too, and a new flip chain
// starts with a whole picture.
#include "capture/recent_pictures_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/buffered_platform.h"

namespace kelmo {
namespace {

constexpr int kWidth = 3;
constexpr int kHeight = 4;

// A backend whose clock the test sets and that shows every picture.
class FixedClockScreen final : public BufferedPlatform {
 public:
  FixedClockScreen() : BufferedPlatform(IdleWaits{}) {}
  int32_t tick = 0;
  int32_t TickCount() override { return tick; }
  std::string AppFolder() override { return "."; }

 protected:
  bool Present(const Surface&) override { return true; }
  WindowEvent Pump(int32_t) override { return WindowEvent::None; }
};

void FillRow(Surface& s, int row, uint32_t colour) {
  for (int x = 0; x < kWidth; ++x) s.SetPixel(x, row, colour);
}

// The picture the first one and the changes add up to.
std::vector<uint32_t> Latest(const RecentPictures& recent) {
  std::vector<uint32_t> picture = recent.first;
  for (const RecentPictures::Change& c : recent.changes)
    std::copy(c.rows.begin(), c.rows.end(), picture.begin() + static_cast<size_t>(c.top) * recent.width);
  return picture;
}

class RecentPicturesPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wrapper_.SetMode(kWidth, kHeight, 32));
    ASSERT_TRUE(wrapper_.CreateFlipChain());
  }
  // Flips a back buffer that is the picture on show with `row` painted `colour`.
  void FlipWithRow(int row, uint32_t colour, int32_t tick) {
    Surface& back = *wrapper_.BackBuffer();
    back.pixels = wrapper_.FrontBuffer()->pixels;
    if (row >= 0) FillRow(back, row, colour);
    screen_.tick = tick;
    ASSERT_TRUE(wrapper_.Flip());
  }

  FixedClockScreen screen_;
  RecentPictures recent_;
  RecentPicturesPlatform wrapper_{screen_, recent_};
};

TEST_F(RecentPicturesPlatformTest, KeepsTheChangedRowsOfEachPresentedPicture) {
  FlipWithRow(-1, 0, 100);  // the first picture, whole
  EXPECT_EQ(recent_.first, std::vector<uint32_t>(kWidth * kHeight, 0));
  EXPECT_EQ(recent_.firstMs, 100);

  struct Case {
    int row1, row2;  // rows painted (-1: none)
    int top, rows;   // the change kept, rows 0: none kept
  };
  const Case cases[] = {
      {2, -1, 2, 1},  // one row
      {0, 3, 0, 4},   // the first and the last: everything between them
      {-1, -1, 0, 0}, // an equal picture is left out
      {1, 2, 1, 2},
  };
  int32_t tick = 100;
  uint32_t colour = 0x10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row1);
    const size_t kept = recent_.changes.size();
    tick += 150;
    Surface& back = *wrapper_.BackBuffer();
    back.pixels = wrapper_.FrontBuffer()->pixels;
    if (c.row1 >= 0) FillRow(back, c.row1, ++colour);
    if (c.row2 >= 0) FillRow(back, c.row2, ++colour);
    screen_.tick = tick;
    ASSERT_TRUE(wrapper_.Flip());
    ASSERT_EQ(recent_.changes.size(), kept + (c.rows > 0 ? 1 : 0));
    if (c.rows > 0) {
      EXPECT_EQ(recent_.changes.back().top, c.top);
      EXPECT_EQ(recent_.changes.back().rows.size(), static_cast<size_t>(c.rows * kWidth));
      EXPECT_EQ(recent_.changes.back().ms, tick);
    }
    EXPECT_EQ(Latest(recent_), wrapper_.FrontBuffer()->pixels);
  }
}

TEST_F(RecentPicturesPlatformTest, KeepsPicturesDrawnOnTheFrontAndTimesThemUnsigned) {
  FlipWithRow(-1, 0, 5);
  // A tick count past the largest signed value is later, not earlier.
  const int32_t late = INT32_MIN + 7;
  screen_.tick = late;
  FillRow(*wrapper_.FrontBuffer(), 1, 0xABCDEF);
  wrapper_.ShowFront();
  ASSERT_EQ(recent_.changes.size(), 1u);
  EXPECT_EQ(recent_.changes.back().top, 1);
  EXPECT_EQ(recent_.changes.back().ms, (int64_t{1} << 31) + 7);
  EXPECT_EQ(Latest(recent_), wrapper_.FrontBuffer()->pixels);
  wrapper_.ShowFront();  // nothing new on show
  EXPECT_EQ(recent_.changes.size(), 1u);
}

TEST_F(RecentPicturesPlatformTest, ANewFlipChainStartsWithAWholePicture) {
  FlipWithRow(2, 0x22, 10);
  wrapper_.ReleaseFlipChain();
  EXPECT_FALSE(wrapper_.Flip());  // nothing to flip, nothing kept
  ASSERT_TRUE(wrapper_.CreateFlipChain());
  FlipWithRow(-1, 0, 20);  // the same size: kept whole, as a change
  ASSERT_FALSE(recent_.changes.empty());
  EXPECT_EQ(recent_.changes.back().top, 0);
  EXPECT_EQ(recent_.changes.back().rows.size(), static_cast<size_t>(kWidth * kHeight));

  // Another size starts the pictures anew.
  wrapper_.ReleaseFlipChain();
  ASSERT_TRUE(wrapper_.SetMode(kWidth * 2, kHeight, 32));
  ASSERT_TRUE(wrapper_.CreateFlipChain());
  screen_.tick = 30;
  ASSERT_TRUE(wrapper_.Flip());
  EXPECT_EQ(recent_.width, kWidth * 2);
  EXPECT_TRUE(recent_.changes.empty());
  EXPECT_EQ(recent_.firstMs, 30);
}

}  // namespace
}  // namespace kelmo
