// A 32-bit pixel buffer (8 bits each of red, green, blue; 0x00RRGGBB), with a shadow
// grid of the text cells last drawn into it so that tests and automation can read
// the picture as text.
#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace kelmo {

inline constexpr int kCellColumns = kScreenColumns;
inline constexpr int kCellRows = 35;  // as many as the tallest display mode holds

// One row of a glyph per byte, the leftmost pixel in bit 7: a set bit is ink.
using GlyphRows = std::array<uint8_t, kCellPixelHeight>;

// The glyph a cell is to show once its surface is settled.
struct MarkedGlyph {
  uint8_t character = 0;
  uint32_t ink = 0;
  uint32_t paper = 0;
};

// A text cell: column 1..80, row 1..35.
struct CellPlace {
  uint8_t column;
  uint8_t row;
};

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::array<uint8_t, kCellColumns * kCellRows> cellChar{};
  std::array<uint8_t, kCellColumns * kCellRows> cellAttr{};
  // Cells drawn but not yet turned into pixels: the glyph each is to show (the latest
  // drawing wins) and the list of those cells, each once. Settle draws them.
  std::array<MarkedGlyph, kCellColumns * kCellRows> markedGlyph{};
  std::array<bool, kCellColumns * kCellRows> isMarked{};
  std::array<uint16_t, kCellColumns * kCellRows> markedCells{};
  int markedCount = 0;
  const std::array<GlyphRows, 256>* font = nullptr;  // the glyphs the marks name
  int glyphTop = 0;                                   // the pixel line of row 1's top

  void Allocate(int w, int h);
  uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void SetPixel(int x, int y, uint32_t c) { pixels[static_cast<size_t>(y) * width + x] = c; }
  // Records the text cell (column 1..80, row 1..35) just drawn; other cells are ignored.
  void SetCell(int column, int row, uint8_t character, uint8_t attribute);
  // Forgets the cell view and the glyphs not yet drawn.
  void ClearCells();
  // Records each cell (column 1..80, row 1..35; others are ignored) in the cell view and
  // marks it to show glyph `character` of `glyphs` in these colours once the surface is
  // settled, its top pixel line at `top` + (row - 1) * 14. The glyph table must outlive
  // the marks.
  void MarkCells(std::span<const CellPlace> places, uint8_t character, uint8_t attribute, uint32_t ink,
                 uint32_t paper, const std::array<GlyphRows, 256>& glyphs, int top);
  // Draws the marked glyphs into the pixels (lines outside the surface are left out).
  void Settle();
};

// A flip: the two surfaces keep their addresses while their pictures (pixels and cell
// views) change places.
void SwapPictures(Surface& a, Surface& b);

// The off-screen surfaces a backend lends out; each keeps its address until released.
struct OffscreenPool {
  // A new surface of width x height, or nullptr for a size of zero or less.
  Surface* Create(int width, int height);
  // Forgets `surface`; false when the pool did not lend it.
  bool Release(const Surface* surface);

  std::list<Surface> surfaces;
};

// Fills the rectangle [x0, x1) x [y0, y1), clipped to the surface.
void FillRect(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour);
// A filled box with a one-pixel outline, as the loading screen draws it.
void DrawBox(Surface& s, int x0, int y0, int x1, int y1, uint32_t outline, uint32_t fill);
// Draws printable ASCII text in the platform's small built-in font (transparent background).
void DrawPlatformText(Surface& s, int x, int y, std::string_view text, uint32_t colour);

}  // namespace kelmo
