/*
 * Cuts the glyph table out of a PSF1 font and paints glyphs into one wide sheet of pixels.
 * ReadPsf14 checks and copies the table; Page437Bitmap paints one such table whole through
 * PutGlyph, then paints three codes again from the other, so the second font must come last.
 */
#include "psf_glyphs.h"

#include "font_encoder.h"

namespace kelmo::fonttools {

namespace {
constexpr int kGlyphRows = fontformat::kGlyphHeight;  // an 8 x 14 console font has the glyphs' size
constexpr size_t kGlyphTableBytes = 256 * kGlyphRows;
}  // namespace

std::optional<std::vector<uint8_t>> ReadPsf14(std::span<const uint8_t> file) {
  // Header: magic 0x36 0x04, mode byte, bytes per glyph.
  if (file.size() < 4 + kGlyphTableBytes || file[0] != 0x36 || file[1] != 0x04 || file[3] != kGlyphRows)
    return std::nullopt;
  // Only the first 256 glyphs are taken: what follows them, such as the second half of a 512-glyph
  // font, is ignored.
  const auto table = file.subspan(4, kGlyphTableBytes);
  return std::vector<uint8_t>(table.begin(), table.end());
}

// PixelPosition counts from 1 and the bitmap from 0, hence the - 1.
void PutGlyph(std::vector<uint8_t>& bitmap, int code, std::span<const uint8_t> rows) {
  for (int y = 0; y < kGlyphRows; ++y)
    for (int i = 0; i < 8; ++i)
      bitmap[fontformat::PixelPosition(code * fontformat::kGlyphWidth + i, y) - 1] = (rows[y] >> (7 - i)) & 1;
}

std::vector<uint8_t> Page437Bitmap(std::span<const uint8_t> glyphs865, std::span<const uint8_t> glyphs850) {
  std::vector<uint8_t> bitmap(kBitmapBytes, 0);
  auto glyph = [](std::span<const uint8_t> table, int code) { return table.subspan(code * kGlyphRows, kGlyphRows); };
  for (int code = 0; code < 256; ++code) PutGlyph(bitmap, code, glyph(glyphs865, code));
  PutGlyph(bitmap, 0x9B, glyph(glyphs850, 0xBD));  // cent
  PutGlyph(bitmap, 0x9D, glyph(glyphs850, 0xBE));  // yen
  PutGlyph(bitmap, 0xAF, glyph(glyphs850, 0xAF));  // right guillemet
  return bitmap;
}

}  // namespace kelmo::fonttools
