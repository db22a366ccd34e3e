/*
 * Keeps a picture as 32-bit pixels beside a grid of text cells, and draws text and boxes into it.
 * Cell text is painted late: MarkCells only records a glyph and its colours, and Settle paints
 * each waiting cell once, however often it was marked, so Settle must run before the pixels are
 * used if that text is to show. FillRect, DrawBox and DrawPlatformText write their pixels at once,
 * clipped to the surface. OffscreenPool owns further surfaces and hands out pointers to them.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace kelmo {

// The picture becomes all zero even when the size stays the same. Waiting marks are dropped too,
// or the next Settle would paint them over the fresh picture.
void Surface::Allocate(int w, int h) {
  width = w;
  height = h;
  pixels.assign(static_cast<size_t>(w) * h, 0);
  ClearCells();
}

// Records the character without painting or marking the cell. Columns and rows count from 1, so
// column 1 of row 2 is index kCellColumns; a place off the grid is ignored.
void Surface::SetCell(int column, int row, uint8_t character, uint8_t attribute) {
  if (column < 1 || column > kCellColumns || row < 1 || row > kCellRows) return;
  const size_t i = static_cast<size_t>(row - 1) * kCellColumns + (column - 1);
  cellChar[i] = character;
  cellAttr[i] = attribute;
}

void Surface::ClearCells() {
  cellChar.fill(0);
  cellAttr.fill(0);
  isMarked.fill(false);
  markedCount = 0;
}

void Surface::MarkCells(std::span<const CellPlace> places, uint8_t character, uint8_t attribute, uint32_t ink,
                        uint32_t paper, const std::array<GlyphRows, 256>& glyphs, int top) {
  // The font is kept by address, so it must live until Settle. One font and one top serve all
  // waiting marks: other values given before Settle also change how earlier marks are painted.
  font = &glyphs;
  glyphTop = top;
  int count = markedCount;
  for (const CellPlace& p : places) {
    if (p.column < 1 || p.column > kCellColumns || p.row < 1 || p.row > kCellRows) continue;
    const size_t cell = static_cast<size_t>(p.row - 1) * kCellColumns + (p.column - 1);
    cellChar[cell] = character;
    cellAttr[cell] = attribute;
    markedGlyph[cell] = MarkedGlyph{character, ink, paper};
    // A cell marked again keeps its single list entry while its glyph and colours are replaced, so
    // the last mark wins and the list cannot outgrow the grid.
    if (!isMarked[cell]) {
      isMarked[cell] = true;
      markedCells[count++] = static_cast<uint16_t>(cell);
    }
  }
  markedCount = count;
}

namespace {

// For each byte of glyph row bits, a lane of all ones where the pixel is ink.
constexpr std::array<std::array<uint32_t, kCellPixelWidth>, 256> MakeInkLanes() {
  std::array<std::array<uint32_t, kCellPixelWidth>, 256> lanes{};
  // The high bit is the leftmost pixel: 0xA0 gives all ones at pixels 0 and 2 and zeros elsewhere.
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int i = 0; i < kCellPixelWidth; ++i) lanes[bits][i] = (bits & (0x80u >> i)) != 0 ? ~0u : 0u;
  return lanes;
}
constexpr auto kInkLanes = MakeInkLanes();

}  // namespace

void Surface::Settle() {
  const int count = markedCount;
  markedCount = 0;
  if (font == nullptr) return;
  // Locals, so that the compiler knows the pixel stores change none of them.
  const std::array<GlyphRows, 256>& glyphs = *font;
  const int w = width, h = height, top = glyphTop;
  uint32_t* const out = pixels.data();
  for (int k = 0; k < count; ++k) {
    const uint16_t cell = markedCells[k];
    // Cleared before the cell can be skipped below, so that a cell left unpainted can still be
    // marked again.
    isMarked[cell] = false;
    const MarkedGlyph& g = markedGlyph[cell];
    // XOR picks the colour without a branch: where the lane is all ones, paper ^ (ink ^ paper)
    // gives ink, and where it is zero, paper remains.
    const uint32_t paper = g.paper, change = g.ink ^ g.paper;
    const uint8_t* rows = glyphs[g.character].data();
    const int x0 = cell % kCellColumns * kCellPixelWidth;
    const int y0 = cell / kCellColumns * kCellPixelHeight + top;
    // A cell running past the right edge is skipped whole, because its lines are stored at full
    // width. At the top and bottom it is cut by rows: with y0 = -3, painting starts with glyph row
    // 3 on picture row 0.
    if (x0 + kCellPixelWidth > w) continue;
    const int first = std::max(0, -y0), last = std::min(kCellPixelHeight, h - y0);
    uint32_t* dst = out + static_cast<ptrdiff_t>(y0 + first) * w + x0;
    for (int j = first; j < last; ++j, dst += w) {
      const uint32_t* ink = kInkLanes[rows[j]].data();
      uint32_t line[kCellPixelWidth];  // built apart from dst so that it can be stored whole
      for (int i = 0; i < kCellPixelWidth; ++i) line[i] = paper ^ (change & ink[i]);
      std::memcpy(dst, line, sizeof line);
    }
  }
}

// Size, font and waiting marks stay with their surface. Both surfaces must therefore have the same
// size, and be settled first, or marks would be painted onto the other picture.
void SwapPictures(Surface& a, Surface& b) {
  std::swap(a.pixels, b.pixels);
  std::swap(a.cellChar, b.cellChar);
  std::swap(a.cellAttr, b.cellAttr);
}

Surface* OffscreenPool::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  Surface& s = surfaces.emplace_back();
  s.Allocate(width, height);
  return &s;
}

// Matches by address, not contents, and destroys the surface, so pointers to it are dead
// afterwards. Null or a surface from elsewhere gives false and changes nothing.
bool OffscreenPool::Release(const Surface* surface) {
  for (auto it = surfaces.begin(); it != surfaces.end(); ++it) {
    if (&*it == surface) {
      surfaces.erase(it);
      return true;
    }
  }
  return false;
}

// x1 and y1 are exclusive: columns -3 to 2 fill 0 and 1. An inverted rectangle, or one wholly
// outside, fills nothing.
void FillRect(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, s.width);
  y1 = std::min(y1, s.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) s.SetPixel(x, y, colour);
}

// The outline colour fills the whole box, then the fill covers all but a one-pixel border. A box
// two pixels wide or high has no inside and stays all outline.
void DrawBox(Surface& s, int x0, int y0, int x1, int y1, uint32_t outline, uint32_t fill) {
  FillRect(s, x0, y0, x1, y1, outline);
  FillRect(s, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
}

namespace {

// The platform's own text font: printable ASCII (32..126) in 5 x 8 glyphs ('#' ink),
// sixteen characters to a band of eight rows; rows 0..6 hold capitals, row 7 descenders.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 8;
constexpr int kAdvance = 6;
constexpr const char* kFontSheet[] = {
    "..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#.. ...#. .#... ..... ..... ..... ..... ..... .....",
    "..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
    "..... ..#.. ..... ##### #.#.. ...#. #.#.. ..... .#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
    "..... ..#.. ..... .#.#. .###. ..#.. .#... ..... .#... ...#. .###. ##### ..... ##### ..... ..#..",
    "..... ..#.. ..... ##### ..#.# .#... #.#.# ..... .#... ...#. #.#.# ..#.. ..... ..... ..... .#...",
    "..... ..... ..... .#.#. ####. #..## #..#. ..... ..#.. ..#.. ..#.. ..#.. .##.. ..... .##.. #....",
    "..... ..#.. ..... .#.#. ..#.. ...## .##.# ..... ...#. .#... ..... ..... ..#.. ..... .##.. .....",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .#... ..... ..... .....",
    ".###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###. ..... ..... ...#. ..... .#... .###.",
    "#...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
    "#..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...# .##.. .##.. .#... ##### ...#. ....#",
    "#.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .#### ..... ..... #.... ..... ....# ...#.",
    "##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....# .##.. .##.. .#... ##### ...#. ..#..",
    "#...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#. .##.. ..#.. ..#.. ..... ..#.. .....",
    ".###. .###. ##### .###. ...#. .###. .###. .#... .###. .##.. ..... .#... ...#. ..... .#... ..#..",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....",
    ".###. .###. ####. .###. ###.. ##### ##### .###. #...# .###. ..### #...# #.... #...# #...# .###.",
    "#...# #...# #...# #...# #..#. #.... #.... #...# #...# ..#.. ...#. #..#. #.... ##.## #...# #...#",
    "....# #...# #...# #.... #...# #.... #.... #.... #...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#",
    ".##.# ##### ####. #.... #...# ####. ####. #.### ##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#",
    "#.#.# #...# #...# #.... #...# #.... #.... #...# #...# ..#.. ...#. #.#.. #.... #...# #..## #...#",
    "#.#.# #...# #...# #...# #..#. #.... #.... #...# #...# ..#.. #..#. #..#. #.... #...# #...# #...#",
    ".###. #...# ####. .###. ###.. ##### #.... .#### #...# .###. .##.. #...# ##### #...# #...# .###.",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....",
    "####. .###. ####. .#### ##### #...# #...# #...# #...# #...# ##### .###. ..... .###. ..#.. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# #...# #...# ....# .#... #.... ...#. .#.#. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. #...# ...#. .#... .#... ...#. #...# .....",
    "####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. .#.#. ..#.. .#... ..#.. ...#. ..... .....",
    "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
    "#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.# #...# ..#.. #.... .#... ....# ...#. ..... .....",
    "#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#. #...# ..#.. ##### .###. ..... .###. ..... #####",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....",
    ".#... ..... #.... ..... ....# ..... ..##. ..... #.... ..#.. ...#. #.... .##.. ..... ..... .....",
    "..#.. ..... #.... ..... ....# ..... .#..# ..... #.... ..... ..... #.... ..#.. ..... ..... .....",
    "..... .###. #.##. .###. .##.# .###. .#... .#### #.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
    "..... ....# ##..# #.... #..## #...# ###.. #...# ##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
    "..... .#### #...# #.... #...# ##### .#... #...# #...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
    "..... #...# #...# #...# #...# #.... .#... .#### #...# ..#.. ...#. #.#.. ..#.. #.#.# #...# #...#",
    "..... .#### ####. .###. .#### .###. .#... ....# #...# .###. #..#. #..#. .###. #.#.# #...# .###.",
    "..... ..... ..... ..... ..... ..... ..... .###. ..... ..... .##.. ..... ..... ..... ..... .....",
    "..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ...#. ..#.. .#... .....",
    "..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ..#.. ..#.. ..#.. .....",
    "####. .#### #.##. .#### ###.. #...# #...# #...# #...# #...# ##### ..#.. ..#.. ..#.. .#...",
    "#...# #...# ##..# #.... .#... #...# #...# #...# .#.#. #...# ...#. .#... ..#.. ...#. #.#.#",
    "#...# #...# #.... .###. .#... #...# #...# #.#.# ..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#.",
    "####. .#### #.... ....# .#..# #..## .#.#. #.#.# .#.#. .#### .#... ..#.. ..#.. ..#.. .....",
    "#.... ....# #.... ####. ..##. .##.# ..#.. .#.#. #...# ....# ##### ...#. ..#.. .#... .....",
    "#.... ....# ..... ..... ..... ..... ..... ..... ..... .###. ..... ..... ..... ..... .....",
};

bool GlyphPixel(unsigned char c, int i, int j) {
  const int index = c - 32;
  const char* line = kFontSheet[(index / 16) * kGlyphHeight + j];
  return line[(index % 16) * (kGlyphWidth + 1) + i] == '#';
}

}  // namespace

void DrawPlatformText(Surface& s, int x, int y, std::string_view text, uint32_t colour) {
  for (const char ch : text) {
    // A plain char may be negative for bytes above 127, hence the cast. Those bytes, control codes
    // and the space draw nothing but still advance x, so a two-byte UTF-8 character leaves a gap
    // of 12 pixels.
    const auto c = static_cast<unsigned char>(ch);
    if (c > 32 && c < 127) {
      for (int j = 0; j < kGlyphHeight; ++j)
        for (int i = 0; i < kGlyphWidth; ++i) {
          const int px = x + i, py = y + j;
          if (GlyphPixel(c, i, j) && px >= 0 && px < s.width && py >= 0 && py < s.height)
            s.SetPixel(px, py, colour);
        }
    }
    x += kAdvance;
  }
}

}  // namespace kelmo
