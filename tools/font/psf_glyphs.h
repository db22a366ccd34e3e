// Reading 8 x 14 glyphs from PSF1 console fonts into the font file's bitmap.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelmo::fonttools {

// The 256 glyphs of a PSF1 font with 14-line characters, 14 bytes each (one byte a
// row, bit 7 leftmost); nothing when the data is not such a font.
std::optional<std::vector<uint8_t>> ReadPsf14(std::span<const uint8_t> file);

// Sets glyph `code` of the 2048 x 14 bitmap (one byte a pixel, 1 ink, 0 paper) from
// its 14 row bytes.
void PutGlyph(std::vector<uint8_t>& bitmap, int code, std::span<const uint8_t> rows);

// The bitmap of code page 437: glyphs of page 865, with the three codes where the
// pages differ (0x9B, 0x9D, 0xAF) taken from page 850's glyphs 0xBD, 0xBE, 0xAF.
std::vector<uint8_t> Page437Bitmap(std::span<const uint8_t> glyphs865, std::span<const uint8_t> glyphs850);

}  // namespace kelmo::fonttools
