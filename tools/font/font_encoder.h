// Encoder of the code-page font file: literal runs and absolute-position copy tokens.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace kelmo::fonttools {

inline constexpr int kSheetWidth = 2048;
inline constexpr int kSheetHeight = 14;
inline constexpr int kBitmapBytes = kSheetWidth * kSheetHeight;  // 28672, one byte a pixel

// Encodes `data` (at most 32768 bytes), which decodes to output positions 1, 2, ...
// Trailing zero bytes are left out: the decoder's output starts zeroed.
std::vector<uint8_t> EncodeFont(std::span<const uint8_t> data);

}  // namespace kelmo::fonttools
