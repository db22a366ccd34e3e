// The code-page font file: a 2048 x 14 glyph bitmap compressed with literal runs
// and absolute back-references.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

inline constexpr int kFontBitmapSize = 32769;  // positions 0..32768; the font uses 1..28672

int32_t DecodeFontFile(const std::string& path, std::vector<uint8_t>& output);
// Decodes from memory; the same rules as DecodeFontFile.
int32_t DecodeFontBytes(const std::vector<uint8_t>& file, std::vector<uint8_t>& output);
int32_t LoadFont(const std::string& name);

}  // namespace kelmo
