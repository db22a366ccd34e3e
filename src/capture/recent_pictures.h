// The pictures the page showed over the last seconds, kept as the rows each one changed,
// so that they can be written as an animated GIF when the player asks for one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kelmo {

struct RecentPictures {
  struct Change {
    int64_t ms = 0;
    int top = 0;                  // the first row of `rows`
    std::vector<uint32_t> rows;   // whole rows of the picture, 0x00RRGGBB
  };
  int width = 0;
  int height = 0;
  std::vector<uint32_t> first;  // the picture shown from firstMs on, before the changes
  int64_t firstMs = 0;
  std::deque<Change> changes;
  size_t changedBytes = 0;
};

// How far back the pictures go, and the most memory their changes take (older ones are
// folded into the first picture beyond either).
inline constexpr int64_t kRecentPicturesMs = 10000;
inline constexpr size_t kRecentPicturesBytes = 24 * 1024 * 1024;

// Rows [top, bottom) of `pixels` (width x height) changed at `ms`. A picture of another
// size starts the pictures anew.
void RememberPicture(RecentPictures& recent, const uint32_t* pixels, int width, int height, int top, int bottom,
                     int64_t ms);

// Writes the pictures, up to `nowMs`, as an animated GIF at `path`. False, with a message
// in `error`, when there are none or the file cannot be written.
bool WriteRecentGif(const RecentPictures& recent, const std::string& path, int64_t nowMs, std::string& error);

}  // namespace kelmo
