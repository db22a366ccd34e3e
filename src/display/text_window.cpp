/*
 * Draws the scrolling window's fixed parts as code-page characters, through DrawString and
 * DrawCell. DrawWindowFrame writes only the border and the title row and leaves the rows of lines
 * as they are, so their text, the end markers and the pointers are drawn separately.
 */
#include "display/text_window.h"

#include <string>

#include "display/text_screen.h"

namespace kelmo {
namespace {

constexpr uint8_t kFrameAttr = 15;
constexpr int32_t kRuleUnderTitleRow = 6;

// A horizontal rule of the frame: its ends around a double line as wide as the window.
std::string Rule(std::string_view left, std::string_view right) {
  // Two characters at either end and 45 between make 49, which fills columns 6 to 54 exactly.
  return std::string(left) + std::string(kWindowWidth, '\xCD') + std::string(right);
}

}  // namespace

void DrawWindowFrame(std::string_view title) {
  DrawString(kWindowLeft, kWindowTop, Rule("\xC6\xD1", "\xD1\xB5"), kFrameAttr);
  DrawString(kWindowLeft, kRuleUnderTitleRow, Rule(" \xC6", "\xB5 "), kFrameAttr);
  DrawString(kWindowLeft, kWindowBottom, Rule("\xC6\xCF", "\xCF\xB5"), kFrameAttr);
  for (int32_t row = kWindowTitleRow; row <= kWindowLastRow; ++row) {
    if (row == kRuleUnderTitleRow) continue;
    DrawString(kWindowLeft, row, " \xB3", kFrameAttr);
    DrawString(kWindowRight - 1, row, "\xB3 ", kFrameAttr);
  }
  std::string shown(title.substr(0, kWindowWidth));
  shown.resize(kWindowWidth, ' ');
  DrawString(kWindowTextColumn, kWindowTitleRow, shown, kWindowTextAttr);
}

void DrawWindowEndMarker(int32_t row) {
  std::string bullets;
  // 45 / 5 gives 9 groups of five characters, so the marker overwrites the row's whole inner
  // width.
  for (int i = 0; i < kWindowWidth / 5; ++i) bullets += "    \x07";
  DrawString(kWindowTextColumn, row, bullets, kWindowTextAttr);
}

void DrawWindowPointers() {
  DrawCell(kWindowTextColumn, kWindowSelectionRow, 175, kWindowPointerAttr);
  DrawCell(kWindowTextColumn + kWindowWidth - 1, kWindowSelectionRow, 174, kWindowPointerAttr);
}

}  // namespace kelmo
