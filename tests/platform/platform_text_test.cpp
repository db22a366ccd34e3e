/*
 * Checks the small built-in font by drawing it on a surface and reading the pixels back as text.
 * Render fills a known background, draws at the origin and returns the rows joined top to bottom,
 * so a test can compare whole glyphs or cut out one row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/surface.h"

namespace kelmo {
namespace {

// The pixels a text leaves on a surface filled with `background`, as a string of '#' and '.'.
std::string Render(std::string_view text, int width) {
  Surface s;
  s.Allocate(width, 8);
  FillRect(s, 0, 0, width, 8, 0x000040);
  DrawPlatformText(s, 0, 0, text, 0xC0C0FF);
  std::string picture;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = s.Pixel(x, y);
      // A third colour fails here: glyph pixels are either fully drawn or left as background, with
      // no blending.
      EXPECT_TRUE(p == 0x000040 || p == 0xC0C0FF);
      picture += p == 0xC0C0FF ? '#' : '.';
    }
  return picture;
}

TEST(PlatformText, PrintableAsciiGlyphsAreDistinctOnATransparentBackground) {
  std::set<std::string> glyphs;
  for (int c = 33; c < 127; ++c) {
    const std::string g = Render(std::string(1, static_cast<char>(c)), 6);
    EXPECT_NE(g.find('#'), std::string::npos) << static_cast<char>(c);
    EXPECT_TRUE(glyphs.insert(g).second) << static_cast<char>(c) << " looks like another glyph";
  }
  EXPECT_EQ(Render(" ", 6).find('#'), std::string::npos);
}

TEST(PlatformText, AdvancesSixPixelsAndClipsAtTheEdges) {
  // The offset 3 * 12 selects pixel row 3 of a picture 12 wide. The dash fills columns 0 to 4 and
  // column 5 is the gap, so a second character starts at 6.
  EXPECT_EQ(Render("-", 12).substr(3 * 12, 12), "#####.......");
  EXPECT_EQ(Render(" -", 12).substr(3 * 12, 12), "......#####.");
  Surface s;
  s.Allocate(4, 4);
  DrawPlatformText(s, -3, -2, "MM", 0xFFFFFF);  // partly outside: clipped, no fault
  // The second M starts at x = -3 + 6 = 3, so this pixel is its column 0, row 5.
  EXPECT_EQ(s.Pixel(3, 3), 0xFFFFFFu);
  EXPECT_EQ(Render("\x01\x7f\xff", 18).find('#'), std::string::npos);  // not printable ASCII
}

}  // namespace
}  // namespace kelmo
