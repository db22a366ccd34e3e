/*
 * Presents through the wrapped platform first, then compares its front buffer with the last
 * picture and passes on the rows that differ.
 */
#include "capture/recent_pictures_platform.h"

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
  if (front == nullptr) return;
  TakeChangedRows(*front, last_, changed_);
  if (changed_.rows.empty()) return;
  // Through uint32_t the time keeps rising past 2147483647, where the signed count turns negative:
  // -2147483648 is read as 2147483648.
  const int64_t ms = static_cast<uint32_t>(inner_.TickCount());
  RememberPicture(recent_, front->pixels.data(), front->width, front->height, changed_.top, changed_.bottom, ms);
}

}  // namespace kelmo
