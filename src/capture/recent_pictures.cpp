/*
 * Keeps one whole picture and a queue of later row changes, so the latest picture is the first
 * with the queue applied in order. Remembering adds to the back of the queue and folds from its
 * front; writing replays the queue over a copy, which leaves the history as it was.
 */
#include "capture/recent_pictures.h"

#include <algorithm>

#include "display/text_screen.h"
#include "capture/gif_writer.h"
#include "platform/surface.h"

namespace kelmo {
namespace {

void Apply(std::vector<uint32_t>& picture, int width, const RecentPictures::Change& change) {
  std::copy(change.rows.begin(), change.rows.end(), picture.begin() + static_cast<size_t>(change.top) * width);
}

}  // namespace

void RememberPicture(RecentPictures& recent, const uint32_t* pixels, int width, int height, int top, int bottom,
                     int64_t ms) {
  if (width <= 0 || height <= 0) return;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (recent.width != width || recent.height != height || recent.first.size() != size) {
    recent = RecentPictures{};
    recent.width = width;
    recent.height = height;
    recent.first.assign(pixels, pixels + size);
    recent.firstMs = ms;
    return;
  }
  top = std::clamp(top, 0, height);
  // Clamped from the new top, so a bottom above it gives no rows rather than a reversed range.
  bottom = std::clamp(bottom, top, height);
  RecentPictures::Change change;
  change.ms = ms;
  change.top = top;
  change.rows.assign(pixels + static_cast<size_t>(top) * width, pixels + static_cast<size_t>(bottom) * width);
  recent.changedBytes += change.rows.size() * sizeof(uint32_t);
  recent.changes.push_back(std::move(change));
  // At ms 25000, changes from 15000 or earlier are folded. The byte limit may fold even the change
  // just added, when that alone exceeds it.
  while (!recent.changes.empty() && (recent.changes.front().ms <= ms - kRecentPicturesMs ||
                                     recent.changedBytes > kRecentPicturesBytes)) {
    const RecentPictures::Change& oldest = recent.changes.front();
    Apply(recent.first, width, oldest);
    recent.firstMs = oldest.ms;
    // `oldest` refers into the queue, so its size is taken off before the pop destroys it.
    recent.changedBytes -= oldest.rows.size() * sizeof(uint32_t);
    recent.changes.pop_front();
  }
  // A first picture that stood for long is cut to the window: at ms 25000, a firstMs of 3000
  // becomes 15000.
  recent.firstMs = std::max(recent.firstMs, ms - kRecentPicturesMs);
}

bool WriteRecentGif(const RecentPictures& recent, const std::string& path, int64_t nowMs, std::string& error) {
  if (recent.first.empty()) {
    error = "nothing has been shown yet";
    return false;
  }
  Surface picture;
  picture.Allocate(recent.width, recent.height);
  picture.pixels = recent.first;
  GifRecording gif;
  if (!StartGif(gif, path, picture, recent.firstMs, gTextScreen.Palette, error)) return false;
  for (const RecentPictures::Change& change : recent.changes) {
    Apply(picture.pixels, recent.width, change);
    AddGifFrame(gif, picture, change.ms);
  }
  return FinishGif(gif, std::max(nowMs, recent.firstMs + 1), error);
}

}  // namespace kelmo
