// The 16 text colours as 0x00RRGGBB, read by the text screen and by the backends that
// translate its picture into colours of their own.
#pragma once
#include <array>
#include <cstdint>

namespace kelmo {

// Each channel is off, a quarter, a half or full: 0x00, 0x40, 0x80 or 0xFF (the level
// times 255, rounded to nearest).
inline constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0x404040, 0x4040FF, 0x40FF40, 0x40FFFF, 0xFF4040, 0xFF40FF, 0xFFFF40, 0xFFFFFF,
};

}  // namespace kelmo
