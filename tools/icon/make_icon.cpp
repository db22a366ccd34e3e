// make_icon: draws the program's icon, the player's face glyph in its own colours,
// from the font file at one square size.
//   make_icon FONT SIZE PNG
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/text_screen.h"
#include "capture/png_writer.h"
#include "platform/surface.h"

namespace {

using kelmo::fontformat::kGlyphHeight;
using kelmo::fontformat::kGlyphWidth;
constexpr int kFace = 2;              // the solid face the player is drawn with
constexpr uint8_t kPlayerColours = 0x1F;  // white on blue

bool Ink(const std::vector<uint8_t>& bitmap, int x, int y) {
  return bitmap[kelmo::fontformat::PixelPosition(kFace * kGlyphWidth + x, y)] == 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 4 ? std::atoi(argv[2]) : 0;
  if (size < 16 || size > 1024) {
    std::fputs("usage: make_icon FONT SIZE PNG   (SIZE 16 to 1024 pixels)\n", stderr);
    return 2;
  }
  std::vector<uint8_t> bitmap;
  std::string problem;
  if (kelmo::DecodeFontFile(argv[1], bitmap, &problem) < 0) {
    std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
    return 1;
  }
  // The glyph's inked rows and columns, so the face fills the icon whatever its cell margins.
  int left = kGlyphWidth, right = -1, top = kGlyphHeight, bottom = -1;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (Ink(bitmap, x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) {
    std::fprintf(stderr, "make_icon: the face glyph of %s is empty\n", argv[1]);
    return 1;
  }
  const int inkWidth = right - left + 1, inkHeight = bottom - top + 1;
  // Whole pixels per font pixel keep the glyph's blocky look; an eighth of the icon is margin.
  const int room = size - size / 4;
  const int scale = std::max(1, std::min(room / inkWidth, room / inkHeight));
  const int x0 = (size - inkWidth * scale) / 2, y0 = (size - inkHeight * scale) / 2;

  kelmo::BuildColourTables();
  kelmo::Surface icon;
  icon.Allocate(size, size);
  kelmo::FillRect(icon, 0, 0, size, size, kelmo::gTextScreen.PaperTable[kPlayerColours]);
  for (int y = 0; y < inkHeight; ++y)
    for (int x = 0; x < inkWidth; ++x)
      if (Ink(bitmap, left + x, top + y))
        kelmo::FillRect(icon, x0 + x * scale, y0 + y * scale, x0 + (x + 1) * scale, y0 + (y + 1) * scale,
                        kelmo::gTextScreen.InkTable[kPlayerColours]);
  std::string error;
  if (!kelmo::WritePng(argv[3], icon, error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
