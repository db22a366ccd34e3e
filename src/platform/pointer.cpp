/*
 * Converts points on the picture, shown at its own size or scaled, into text cells counted from 1.
 */
#include "platform/pointer.h"

#include <algorithm>
#include <cmath>

#include "platform/surface.h"

namespace kelmo {

PointerCell CellAtPixel(double x, double y, int width, int height, int glyphTop) {
  PointerCell cell;
  cell.inside = x >= 0 && y >= 0 && x < width && y < height;
  // Pixel 639 gives floor(79.875) + 1 = 80. Clamping comes before the cast, so a point far outside
  // still fits a uint8_t.
  const double column = std::floor(x / kCellPixelWidth) + 1;
  const double row = std::floor((y - glyphTop) / kCellPixelHeight) + 1;
  cell.column = static_cast<uint8_t>(std::clamp(column, 1.0, static_cast<double>(kPointerColumns)));
  cell.row = static_cast<uint8_t>(std::clamp(row, 1.0, static_cast<double>(kPointerRows)));
  return cell;
}

PointerCell CellAtShownPoint(double x, double y, int left, int top, int shownWidth, int shownHeight,
                             int width, int height, int glyphTop) {
  // An area without size would divide by zero, so it yields cell (1, 1), not inside.
  if (shownWidth <= 0 || shownHeight <= 0) return {};
  return CellAtPixel((x - left) * width / shownWidth, (y - top) * height / shownHeight, width, height, glyphTop);
}

}  // namespace kelmo
