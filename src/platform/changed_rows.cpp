#include "platform/changed_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kelmo {
namespace {

// Whether `count` pixels at `a` and `b` are equal, read eight bytes at a time without a
// branch per pixel: a picture is compared at every present, most of it unchanged.
bool PixelsEqual(const uint32_t* a, const uint32_t* b, size_t count) {
  uint64_t differ = 0;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t x[4];
    uint64_t y[4];
    std::memcpy(x, a + i, sizeof x);
    std::memcpy(y, b + i, sizeof y);
    differ |= (x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]);
  }
  for (; i < count; ++i) differ |= a[i] ^ b[i];
  return differ == 0;
}

}  // namespace

void TakeChangedRows(const Surface& picture, std::vector<uint32_t>& copy, ChangedRows& changed) {
  changed.rows.clear();
  changed.top = changed.bottom = 0;
  if (picture.width <= 0 || picture.height <= 0) return;
  const size_t width = static_cast<size_t>(picture.width);
  const size_t size = width * static_cast<size_t>(picture.height);
  if (picture.pixels.size() != size) return;
  const uint32_t* pixels = picture.pixels.data();
  const bool anew = copy.size() != size;
  if (anew) copy.assign(pixels, pixels + size);
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* now = pixels + static_cast<size_t>(y) * width;
    uint32_t* before = copy.data() + static_cast<size_t>(y) * width;
    if (!anew) {
      if (PixelsEqual(now, before, width)) continue;
      std::copy(now, now + width, before);
    }
    changed.rows.push_back(y);
  }
  if (!changed.rows.empty()) {
    changed.top = changed.rows.front();
    changed.bottom = changed.rows.back() + 1;
  }
}

}  // namespace kelmo
