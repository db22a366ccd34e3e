// Pieces of the right-hand sidebar (columns 61 to 80) shared by the screens.
#pragma once
#include <cstdint>
#include <string_view>

namespace kelmo {

inline constexpr int32_t kSidebarColumn = 61;
inline constexpr uint8_t kSidebarAttr = 31;  // white on blue

// Rows 1 to 3: the banner with the name between two dashed rules.
void DrawBanner();
// A whole sidebar row of 20 blanks.
void DrawBlankRow(int32_t row, uint8_t attribute = kSidebarAttr);
// "  " at column 61, the key box at column 63 and the label right after it.
void DrawCommand(int32_t row, std::string_view key, uint8_t keyAttr, std::string_view label,
                 uint8_t labelAttr);

}  // namespace kelmo
