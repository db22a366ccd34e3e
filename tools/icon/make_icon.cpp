// make_icon: draws the program's icon, the player's face glyph in its own colours,
// from the font file: a PNG at one square size, or the Windows icon file of the usual sizes.
//   make_icon FONT SIZE PNG
//   make_icon FONT ico ICO
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "display/font.h"
#include "display/text_screen.h"
#include "capture/png_writer.h"
#include "platform/files.h"
#include "platform/surface.h"

namespace {

using kelmo::fontformat::kGlyphHeight;
using kelmo::fontformat::kGlyphWidth;
constexpr int kFace = 2;              // the solid face the player is drawn with
constexpr uint8_t kPlayerColours = 0x1F;  // white on blue

bool Ink(const std::vector<uint8_t>& bitmap, int x, int y) {
  return bitmap[kelmo::fontformat::PixelPosition(kFace * kGlyphWidth + x, y)] == 1;
}

// The icon of `size` pixels square, drawn from the font's bitmap; false after a message
// when the face glyph is empty.
bool DrawIcon(const std::vector<uint8_t>& bitmap, int size, kelmo::Surface& icon) {
  // The glyph's inked rows and columns, so the face fills the icon whatever its cell margins.
  int left = kGlyphWidth, right = -1, top = kGlyphHeight, bottom = -1;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (Ink(bitmap, x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) {
    std::fputs("make_icon: the font's face glyph is empty\n", stderr);
    return false;
  }
  const int inkWidth = right - left + 1, inkHeight = bottom - top + 1;
  // Whole pixels per font pixel keep the glyph's blocky look; an eighth of the icon is margin.
  const int room = size - size / 4;
  const int scale = std::max(1, std::min(room / inkWidth, room / inkHeight));
  const int x0 = (size - inkWidth * scale) / 2, y0 = (size - inkHeight * scale) / 2;

  kelmo::BuildColourTables();
  icon.Allocate(size, size);
  kelmo::FillRect(icon, 0, 0, size, size, kelmo::gTextScreen.PaperTable[kPlayerColours]);
  for (int y = 0; y < inkHeight; ++y)
    for (int x = 0; x < inkWidth; ++x)
      if (Ink(bitmap, left + x, top + y))
        kelmo::FillRect(icon, x0 + x * scale, y0 + y * scale, x0 + (x + 1) * scale, y0 + (y + 1) * scale,
                        kelmo::gTextScreen.InkTable[kPlayerColours]);
  return true;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A Windows icon file of the icons, each an uncompressed 32-bit bitmap (rows bottom up,
// opaque) with its all-clear mask.
std::vector<uint8_t> IconFile(const std::vector<kelmo::Surface>& icons) {
  std::vector<uint8_t> header, images;
  PutLittleEndian(header, 0, 2);
  PutLittleEndian(header, 1, 2);  // an icon
  PutLittleEndian(header, static_cast<uint32_t>(icons.size()), 2);
  size_t offset = 6 + 16 * icons.size();
  for (const kelmo::Surface& icon : icons) {
    const int n = icon.width;
    const size_t maskRow = static_cast<size_t>((n + 31) / 32 * 4);
    std::vector<uint8_t> image;
    PutLittleEndian(image, 40, 4);
    PutLittleEndian(image, static_cast<uint32_t>(n), 4);
    PutLittleEndian(image, static_cast<uint32_t>(2 * n), 4);  // the picture and its mask
    PutLittleEndian(image, 1, 2);
    PutLittleEndian(image, 32, 2);
    for (int k = 0; k < 6; ++k) PutLittleEndian(image, 0, 4);
    for (int y = n - 1; y >= 0; --y)
      for (int x = 0; x < n; ++x) PutLittleEndian(image, icon.Pixel(x, y) | 0xFF000000u, 4);
    image.resize(image.size() + maskRow * static_cast<size_t>(n), 0);
    header.push_back(static_cast<uint8_t>(n >= 256 ? 0 : n));  // 0 stands for 256
    header.push_back(static_cast<uint8_t>(n >= 256 ? 0 : n));
    PutLittleEndian(header, 0, 2);
    PutLittleEndian(header, 1, 2);
    PutLittleEndian(header, 32, 2);
    PutLittleEndian(header, static_cast<uint32_t>(image.size()), 4);
    PutLittleEndian(header, static_cast<uint32_t>(offset), 4);
    offset += image.size();
    images.insert(images.end(), image.begin(), image.end());
  }
  header.insert(header.end(), images.begin(), images.end());
  return header;
}

}  // namespace

int main(int argc, char** argv) {
  const bool iconFile = argc == 4 && std::string(argv[2]) == "ico";
  const int size = argc == 4 && !iconFile ? std::atoi(argv[2]) : 0;
  if (!iconFile && (size < 16 || size > 1024)) {
    std::fputs("usage: make_icon FONT SIZE PNG   (SIZE 16 to 1024 pixels)\n"
               "       make_icon FONT ico ICO    (a Windows icon of 16, 32, 48 and 256 pixels)\n",
               stderr);
    return 2;
  }
  std::vector<uint8_t> bitmap;
  std::string problem;
  if (kelmo::DecodeFontFile(argv[1], bitmap, &problem) < 0) {
    std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
    return 1;
  }
  if (iconFile) {
    std::vector<kelmo::Surface> icons(4);
    const int sizes[] = {16, 32, 48, 256};
    for (size_t i = 0; i < icons.size(); ++i)
      if (!DrawIcon(bitmap, sizes[i], icons[i])) return 1;
    const std::vector<uint8_t> bytes = IconFile(icons);
    const std::string error =
        kelmo::WriteFileWhole(argv[3], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!error.empty()) std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return error.empty() ? 0 : 1;
  }
  kelmo::Surface icon;
  if (!DrawIcon(bitmap, size, icon)) return 1;
  std::string error;
  if (!kelmo::WritePng(argv[3], icon, error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
