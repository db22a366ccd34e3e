#include "platform/scaled_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmo {
namespace {

// A picture whose every pixel differs: its value is its index.
std::vector<uint32_t> Numbered(int width, int height) {
  std::vector<uint32_t> p(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint32_t>(i);
  return p;
}

TEST(ScaledPicture, EachPixelComesFromTheNearestSourcePixelAtAnySize) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  for (const Case c : {Case{4, 3, 6, 7}, Case{640, 350, 960, 720}, Case{5, 4, 3, 2}, Case{3, 3, 3, 3}}) {
    const std::vector<uint32_t> source = Numbered(c.sourceWidth, c.sourceHeight);
    ScaledPicture scaled;
    const RowBand band = ScalePicture(scaled, source.data(), nullptr, c.sourceWidth, c.sourceHeight, c.width, c.height);
    EXPECT_EQ(band.first, 0);
    EXPECT_EQ(band.last, c.height);
    ASSERT_EQ(scaled.pixels.size(), static_cast<size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const int sx = x * c.sourceWidth / c.width, sy = y * c.sourceHeight / c.height;
        ASSERT_EQ(scaled.pixels[static_cast<size_t>(y) * c.width + x], source[static_cast<size_t>(sy) * c.sourceWidth + sx])
            << c.width << "x" << c.height << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScaledPicture, AgainstThePreviousPictureOnlyChangedRowsAreScaledAndTheResultIsTheSame) {
  const int sw = 8, sh = 5, w = 12, h = 11;
  std::vector<uint32_t> before = Numbered(sw, sh), after = before;
  after[2 * sw + 3] = 0xFFFFFF;  // one pixel of source row 2
  ScaledPicture incremental;
  ScalePicture(incremental, before.data(), nullptr, sw, sh, w, h);

  const RowBand same = ScalePicture(incremental, before.data(), before.data(), sw, sh, w, h);
  EXPECT_EQ(same.first, same.last) << "an unchanged picture changes no row";

  const RowBand band = ScalePicture(incremental, after.data(), before.data(), sw, sh, w, h);
  ScaledPicture fresh;
  ScalePicture(fresh, after.data(), nullptr, sw, sh, w, h);
  EXPECT_EQ(incremental.pixels, fresh.pixels);
  // Rows 5..6 of 11 are the ones scaled from source row 2 of 5.
  EXPECT_EQ(band.first, 5);
  EXPECT_EQ(band.last, 7);

  // A new size scales everything again, whatever the previous picture.
  const RowBand resized = ScalePicture(incremental, after.data(), after.data(), sw, sh, w + 1, h);
  EXPECT_EQ(resized.first, 0);
  EXPECT_EQ(resized.last, h);
}

}  // namespace
}  // namespace kelmo
