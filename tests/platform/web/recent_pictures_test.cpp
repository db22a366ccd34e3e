// The page's recent pictures: what falls out of the last seconds, or past the memory they
// may take, is folded into the first picture, so the pictures at any time are still the
// ones shown then, and they stay within their bounds however long the page plays.
#include "capture/recent_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kelmo {
namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;

// The picture with every pixel of row `row` set to `colour`, the others as in `base`.
std::vector<uint32_t> WithRow(std::vector<uint32_t> base, int row, uint32_t colour) {
  for (int x = 0; x < kWidth; ++x) base[static_cast<size_t>(row) * kWidth + x] = colour;
  return base;
}

// The picture the first one and the changes add up to.
std::vector<uint32_t> Latest(const RecentPictures& recent) {
  std::vector<uint32_t> picture = recent.first;
  for (const RecentPictures::Change& c : recent.changes)
    std::copy(c.rows.begin(), c.rows.end(), picture.begin() + static_cast<size_t>(c.top) * kWidth);
  return picture;
}

TEST(RecentPictures, ChangesOlderThanTheLastSecondsAreFoldedIntoTheFirstPicture) {
  RecentPictures recent;
  std::vector<uint32_t> shown(kWidth * kHeight, 0);
  RememberPicture(recent, shown.data(), kWidth, kHeight, 0, kHeight, 0);
  for (int k = 1; k <= 30; ++k) {
    shown = WithRow(shown, k % kHeight, static_cast<uint32_t>(k));
    RememberPicture(recent, shown.data(), kWidth, kHeight, k % kHeight, k % kHeight + 1, k * 1000);
  }
  EXPECT_EQ(recent.firstMs, 30000 - kRecentPicturesMs);
  EXPECT_EQ(recent.changes.size(), 10u);
  EXPECT_EQ(recent.changes.front().ms, 21000);
  // The first picture is the one on show at 20 s: rows last changed at 18, 19 and 20 s.
  EXPECT_EQ(recent.first, WithRow(WithRow(WithRow(shown, 0, 18), 1, 19), 2, 20));
  EXPECT_EQ(Latest(recent), shown);
}

TEST(RecentPictures, ChangesPastTheMemoryBoundAreFoldedToo) {
  constexpr int kWide = 640, kTall = 350;
  RecentPictures recent;
  std::vector<uint32_t> shown(static_cast<size_t>(kWide) * kTall, 0);
  RememberPicture(recent, shown.data(), kWide, kTall, 0, kTall, 0);
  for (int k = 1; k <= 100; ++k) {
    shown[static_cast<size_t>(k)] = static_cast<uint32_t>(k);
    RememberPicture(recent, shown.data(), kWide, kTall, 0, kTall, k);  // whole pictures, 1 ms apart
  }
  EXPECT_LE(recent.changedBytes, kRecentPicturesBytes);
  EXPECT_EQ(recent.changes.size(), kRecentPicturesBytes / (shown.size() * sizeof(uint32_t)));
  std::vector<uint32_t> latest = recent.first;
  for (const RecentPictures::Change& c : recent.changes) latest = c.rows;
  EXPECT_EQ(latest, shown);
}

TEST(RecentPictures, APictureOfAnotherSizeStartsAnewAndNoneWritesNoGif) {
  RecentPictures recent;
  std::string error;
  EXPECT_FALSE(WriteRecentGif(recent, "never.gif", 0, error));
  EXPECT_EQ(error, "nothing has been shown yet");
  std::vector<uint32_t> small(kWidth * kHeight, 7);
  RememberPicture(recent, small.data(), kWidth, kHeight, 0, kHeight, 0);
  RememberPicture(recent, small.data(), kWidth, kHeight, 1, 2, 5);
  std::vector<uint32_t> wide(2 * kWidth * kHeight, 9);
  RememberPicture(recent, wide.data(), 2 * kWidth, kHeight, 0, kHeight, 10);
  EXPECT_EQ(recent.width, 2 * kWidth);
  EXPECT_TRUE(recent.changes.empty());
  EXPECT_EQ(recent.first, wide);
  EXPECT_EQ(recent.firstMs, 10);
}

}  // namespace
}  // namespace kelmo
