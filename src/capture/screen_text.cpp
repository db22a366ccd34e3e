/*
 * Turns a surface's character and attribute cells into two blocks of text, both walked with the
 * same cell index.
 */
#include "capture/screen_text.h"

#include "platform/cp437.h"

namespace kelmo {

std::string ScreenText(const Surface& surface) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // Allows three UTF-8 bytes a character: with 80 columns, 6025 + 1 + 4025 = 10051 bytes.
  text.reserve(kScreenTextRows * (kCellColumns * 3 + 1) + 1 + kScreenTextRows * (kCellColumns * 2 + 1));
  for (int row = 0; row < kScreenTextRows; ++row) {
    for (int column = 0; column < kCellColumns; ++column)
      text += Cp437ToUtf8(surface.cellChar[row * kCellColumns + column]);
    text += '\n';
  }
  text += '\n';
  for (int row = 0; row < kScreenTextRows; ++row) {
    for (int column = 0; column < kCellColumns; ++column) {
      const uint8_t a = surface.cellAttr[row * kCellColumns + column];
      // High four bits first: 0x1f gives "1f".
      text += kHex[a >> 4];
      text += kHex[a & 15];
    }
    text += '\n';
  }
  return text;
}

}  // namespace kelmo
