#include "capture/recent_pictures_platform.h"

#include <algorithm>
#include <cstddef>

#include "platform/surface.h"

namespace kelmo {

bool RecentPicturesPlatform::CreateFlipChain() {
  last_.clear();
  return inner_.CreateFlipChain();
}

bool RecentPicturesPlatform::Flip() {
  const bool flipped = inner_.Flip();
  if (flipped) RememberFront();
  return flipped;
}

void RecentPicturesPlatform::ShowFront() {
  inner_.ShowFront();
  RememberFront();
}

void RecentPicturesPlatform::RememberFront() {
  const Surface* front = inner_.FrontBuffer();
  if (front == nullptr || front->width <= 0 || front->height <= 0) return;
  const size_t width = static_cast<size_t>(front->width);
  const size_t size = width * static_cast<size_t>(front->height);
  if (front->pixels.size() != size) return;
  const uint32_t* pixels = front->pixels.data();
  int top = 0;
  int bottom = front->height;
  if (last_.size() == size) {
    auto rowSame = [&](int y) {
      const size_t at = static_cast<size_t>(y) * width;
      return std::equal(pixels + at, pixels + at + width, last_.begin() + at);
    };
    while (top < bottom && rowSame(top)) ++top;
    while (bottom > top && rowSame(bottom - 1)) --bottom;
    if (top == bottom) return;
  } else {
    last_.assign(size, 0);
  }
  std::copy(pixels + static_cast<size_t>(top) * width, pixels + static_cast<size_t>(bottom) * width,
            last_.begin() + static_cast<size_t>(top) * width);
  const int64_t ms = static_cast<uint32_t>(inner_.TickCount());
  RememberPicture(recent_, pixels, front->width, front->height, top, bottom, ms);
}

}  // namespace kelmo
