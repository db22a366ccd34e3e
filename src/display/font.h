// Reading the code-page font file (its format: display/font_format.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "display/font_format.h"

namespace kelmo {

inline constexpr int kFontBitmapSize = static_cast<int>(fontformat::kLastPosition) + 1;  // positions from 0

// Reads and decodes a font file; -1, with the file and the reason in `problem` when it is
// given, for a file that cannot be read or does not decode.
int32_t DecodeFontFile(const std::string& path, std::vector<uint8_t>& output, std::string* problem = nullptr);
// Why the font file cannot serve the program (it cannot be read, does not decode, or lacks
// letters, as a file cut short does); empty when it can.
std::string CheckFontFile(const std::string& path);
// Decodes from memory; the same rules as DecodeFontFile.
int32_t DecodeFontBytes(const std::vector<uint8_t>& file, std::vector<uint8_t>& output);
// Draws the glyphs of the font file fileName of the program's folder into the glyph sheet.
int32_t LoadFont(std::string_view fileName);

}  // namespace kelmo
