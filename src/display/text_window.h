// The framed window that the file selector and object messages scroll their lines in:
// its place on the screen, its frame, the marks at either end of the lines and the
// pointers beside the selected row.
#pragma once
#include <cstdint>
#include <string_view>

namespace kelmo {

inline constexpr int32_t kWindowLeft = 6;          // the frame's left edge
inline constexpr int32_t kWindowRight = 54;        // the frame's right edge
inline constexpr int32_t kWindowTop = 4;
inline constexpr int32_t kWindowBottom = 21;
inline constexpr int32_t kWindowTextColumn = 8;    // first column inside the frame
inline constexpr int32_t kWindowWidth = 45;        // characters inside the frame
inline constexpr int32_t kWindowTitleRow = 5;
inline constexpr int32_t kWindowFirstRow = 7;      // the rows of lines
inline constexpr int32_t kWindowLastRow = 20;
inline constexpr int32_t kWindowSelectionRow = 13;
inline constexpr uint8_t kWindowTextAttr = 30;
inline constexpr uint8_t kWindowPointerAttr = 28;

// The frame around the title row and the rows of lines, with the title (cut or padded
// with blanks to the window's width) in its row.
void DrawWindowFrame(std::string_view title);
// The row of bullets that marks the line before the first and after the last.
void DrawWindowEndMarker(int32_t row);
// The pointers at either end of the selection row.
void DrawWindowPointers();

}  // namespace kelmo
