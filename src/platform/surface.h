// A 32-bit pixel buffer (8 bits each of red, green, blue; 0x00RRGGBB), with a shadow
// grid of the text cells last drawn into it so that tests and automation can read
// the picture as text.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

inline constexpr int kCellColumns = 80;
inline constexpr int kCellRows = 35;

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::array<uint8_t, kCellColumns * kCellRows> cellChar{};
  std::array<uint8_t, kCellColumns * kCellRows> cellAttr{};

  void Allocate(int w, int h);
  uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void SetPixel(int x, int y, uint32_t c) { pixels[static_cast<size_t>(y) * width + x] = c; }
  // Records the text cell (column 1..80, row 1..35) just drawn; other cells are ignored.
  void SetCell(int column, int row, uint8_t character, uint8_t attribute);
  void ClearCells();
};

// Fills the rectangle [x0, x1) x [y0, y1), clipped to the surface.
void FillRect(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour);
// A filled box with a one-pixel outline, as the loading screen draws it.
void DrawBox(Surface& s, int x0, int y0, int x1, int y1, uint32_t outline, uint32_t fill);
// Draws printable ASCII text in the platform's small built-in font (transparent background).
void DrawPlatformText(Surface& s, int x, int y, std::string_view text, uint32_t colour);

}  // namespace kelmo
