/*
 * Scales a picture by nearest pixels and reports which rows it rewrote. ScalePicture keeps its
 * output and column map in the caller's ScaledPicture, so a later call with the same sizes needs
 * to redo only rows whose source differs from `previous`. That holds only if `previous` is what
 * the kept pixels were made from.
 */
#include "platform/scaled_picture.h"

#include <algorithm>
#include <cstring>

namespace kelmo {
namespace {

// The source pixel under the centre of scaled pixel `at`, stepped in 16.16 fixed point as
// SDL's software renderer steps, so the window shows the same pixels whichever scales.
int NearestSource(int at, int sourceSize, int size) {
  // From 350 to 700 rows the step is 32768 (half a pixel), so row 3 gives (16384 + 98304) >> 16 =
  // 1. The result stays below sourceSize for any `at` below size.
  const uint64_t step = (static_cast<uint64_t>(sourceSize) << 16) / static_cast<uint64_t>(size);
  return static_cast<int>((step / 2 + step * static_cast<uint64_t>(at)) >> 16);
}

}  // namespace

ShownArea LargestFourByThree(int width, int height) {
  ShownArea area;
  // A 1920 x 1080 window gives width 1440, height 1080 and x = 240.
  area.width = std::min(width, height * 4 / 3);
  area.height = area.width * 3 / 4;
  area.x = (width - area.width) / 2;
  area.y = (height - area.height) / 2;
  return area;
}

RowBand ScalePicture(ScaledPicture& scaled, const uint32_t* source, const uint32_t* previous, int sourceWidth,
                     int sourceHeight, int width, int height) {
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return {};
  if (scaled.width != width || scaled.height != height || scaled.sourceWidth != sourceWidth ||
      scaled.sourceHeight != sourceHeight) {
    scaled = ScaledPicture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height), sourceWidth,
                           sourceHeight, std::vector<int>(static_cast<size_t>(width))};
    for (int x = 0; x < width; ++x) scaled.sourceColumn[x] = NearestSource(x, sourceWidth, width);
    // The new buffer holds no picture yet, so skipping unchanged rows would leave them blank.
    previous = nullptr;
  }
  const size_t rowBytes = static_cast<size_t>(sourceWidth) * sizeof(uint32_t);
  RowBand band{height, 0};
  int lastRow = -1;         // the source row scaled last, and
  uint32_t* lastOut = nullptr;  // the scaled row it gave
  for (int y = 0; y < height; ++y) {
    const int row = NearestSource(y, sourceHeight, height);
    const uint32_t* in = source + static_cast<size_t>(row) * sourceWidth;
    if (previous != nullptr && row != lastRow &&
        std::memcmp(in, previous + static_cast<size_t>(row) * sourceWidth, rowBytes) == 0) {
      continue;
    }
    uint32_t* out = scaled.pixels.data() + static_cast<size_t>(y) * width;
    // When enlarging, neighbouring rows often share a source row, and copying the finished one
    // saves the column lookups.
    if (row == lastRow) {
      std::memcpy(out, lastOut, static_cast<size_t>(width) * sizeof(uint32_t));
    } else {
      for (int x = 0; x < width; ++x) out[x] = in[scaled.sourceColumn[x]];
    }
    lastRow = row;
    lastOut = out;
    band.first = std::min(band.first, y);
    band.last = y + 1;
  }
  // No row was written. Otherwise the band runs from the first rewritten row to the last and may
  // span unchanged ones.
  if (band.last == 0) return {};
  return band;
}

}  // namespace kelmo
