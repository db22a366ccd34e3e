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
  const std::vector<png_byte> expected = {0, 0, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0x55, 0xFF};
  EXPECT_EQ(rgb, expected);
  std::remove(path.c_str());

  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", s, error));
  EXPECT_EQ(error, "cannot write /nonexistent-folder/x.png");
  Surface empty;
  EXPECT_FALSE(WritePng(path, empty, error));
  EXPECT_EQ(error, "no picture to write to " + path);
}

}  // namespace
}  // namespace kelmo
