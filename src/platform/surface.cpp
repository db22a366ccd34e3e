#include "platform/surface.h"

#include <algorithm>

namespace kelmo {

void Surface::Allocate(int w, int h) {
  width = w;
  height = h;
  pixels.assign(static_cast<size_t>(w) * h, 0);
  ClearCells();
}

void Surface::SetCell(int column, int row, uint8_t character, uint8_t attribute) {
  if (column < 1 || column > kCellColumns || row < 1 || row > kCellRows) return;
  const size_t i = static_cast<size_t>(row - 1) * kCellColumns + (column - 1);
  cellChar[i] = character;
  cellAttr[i] = attribute;
}

void Surface::ClearCells() {
  cellChar.fill(0);
  cellAttr.fill(0);
}

void FillRect(Surface& s, int x0, int y0, int x1, int y1, uint32_t colour) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, s.width);
  y1 = std::min(y1, s.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) s.SetPixel(x, y, colour);
}

void DrawBox(Surface& s, int x0, int y0, int x1, int y1, uint32_t outline, uint32_t fill) {
  FillRect(s, x0, y0, x1, y1, outline);
  FillRect(s, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
}

void DrawPlatformText(Surface&, int, int, std::string_view, uint32_t) {}

}  // namespace kelmo
