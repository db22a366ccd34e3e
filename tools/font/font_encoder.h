// Encoder of the code-page font file (its format: src/display/font_format.h).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "display/font_format.h"

namespace kelmo::fonttools {

using fontformat::kBitmapBytes;  // the sheet's pixels row by row, one byte a pixel
using fontformat::kSheetWidth;

// Encodes `data` (at most fontformat::kLastPosition bytes), which decodes to output positions 1, 2, ...
// Trailing zero bytes are left out: the decoder's output starts zeroed.
std::vector<uint8_t> EncodeFont(std::span<const uint8_t> data);

}  // namespace kelmo::fonttools
