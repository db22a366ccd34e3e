/*
 * Writes surfaces as PNG files and decodes them with libpng, so the pixels are checked by a reader
 * independent of the writer. Both tests follow a successful round trip with writes that must fail,
 * and compare the exact error text.
 */
#include "capture/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace kelmo {
namespace {

TEST(PngWriter, WritesRgbPixelsAndReportsUnwritablePaths) {
  Surface s;
  s.Allocate(3, 2);
  s.SetPixel(0, 0, 0x0000AA);
  s.SetPixel(2, 1, 0x5555FF);
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_kelmo_png_test.png";
  std::string error;
  ASSERT_TRUE(WritePng(path, s, error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Three bytes per pixel, row by row: (0, 0) fills bytes 0 to 2 and (2, 1), the sixth pixel,
  // bytes 15 to 17. The pixels never set must read as black.
  const std::vector<png_byte> expected = {0, 0, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0x55, 0xFF};
  EXPECT_EQ(rgb, expected);
  std::remove(path.c_str());

  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", s, error));
  EXPECT_EQ(error, "cannot write /nonexistent-folder/x.png: No such file or directory");
  Surface empty;
  EXPECT_FALSE(WritePng(path, empty, error));
  EXPECT_EQ(error, "no picture to write to " + path);
}

// Noise does not compress, so its data spans several IDAT chunks; smooth ramps and flat
// rows give the other filters something to win on.
TEST(PngWriter, LargeVariedPicturesDecodeToTheirPixels) {
  Surface s;
  s.Allocate(421, 317);
  uint32_t seed = 7;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      seed = seed * 1103515245 + 12345;
      const uint32_t ramp = static_cast<uint32_t>(x & 255) << 16 | static_cast<uint32_t>(y & 255) << 8 | ((x + y) & 255);
      // Rows 0 to 99 are noise, 100 to 199 ramps, the rest flat. At (300, 150) the ramp gives 44,
      // 150 and 450 & 255 = 194, so 0x2C96C2.
      s.SetPixel(x, y, y < 100 ? seed >> 8 & 0xffffff : y < 200 ? ramp : 0x5555FF);
    }
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_kelmo_png_large_test.png";
  std::string error;
  ASSERT_TRUE(WritePng(path, s, error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, 421u);
  ASSERT_EQ(image.height, 317u);
  std::vector<png_byte> expected;
  for (uint32_t c : s.pixels)
    expected.insert(expected.end(), {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  // Compared as a bool, so a mismatch does not print vectors of 421 * 317 * 3 = 400371 bytes.
  EXPECT_TRUE(rgb == expected);
  std::remove(path.c_str());

  // This device opens normally and refuses the data, so the error arises while writing, unlike the
  // missing folder above, where opening fails.
  EXPECT_FALSE(WritePng("/dev/full", s, error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace kelmo
