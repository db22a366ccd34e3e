// Writes the pictures presented over a stretch of time as an animated GIF: the display's
// 16 colours, one GIF frame per changed picture holding only the rectangle that changed,
// each frame's delay taken from the clock that presented it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/surface.h"

namespace kelmo {

// The LZW coder's dictionary, allocated when a recording starts and never cleared: an
// entry of `child` is believed only when the code it names is in use and was made from
// that prefix and index.
struct GifCoder {
  std::vector<uint16_t> child;     // (prefix code, index) -> the code of the longer string
  std::vector<uint16_t> prefixOf;  // code -> the code of the string it extends
  std::vector<uint8_t> indexOf;    // code -> the index it adds
  std::vector<uint8_t> bytes;      // the frame being written
};

struct GifRecording {
  SafeFile file;  // a GIF left unfinished is removed, and the old file stays
  bool active = false;
  GifCoder coder;
  std::string path;
  std::array<uint32_t, 16> palette{};
  int width = 0;
  int height = 0;
  int64_t startMs = 0;
  std::vector<uint8_t> canvas;   // colour indices of the picture the written frames add up to
  bool wroteFrame = false;
  std::vector<uint8_t> pending;  // the picture on show since pendingMs, not yet written
  int64_t pendingMs = 0;
  int64_t pendingFrom = 0;       // centiseconds from the start at which the pending frame shows
  bool failed = false;
};

inline bool GifActive(const GifRecording& gif) { return gif.active; }

// Opens `path` and takes `first`, shown from `nowMs` on, as the first picture. False, with a
// message in `error`, when the file cannot be created.
bool StartGif(GifRecording& gif, const std::string& path, const Surface& first, int64_t nowMs,
              const std::array<uint32_t, 16>& palette, std::string& error);
// A picture presented at `nowMs`. One that equals the picture on show adds nothing; one
// that replaces a picture shown for less than two hundredths of a second takes its place
// (players show such short frames for a tenth of a second).
void AddGifFrame(GifRecording& gif, const Surface& picture, int64_t nowMs);
// Writes the last picture, shown until `endMs`, and puts the file in place. False, with a
// message in `error`, when a write failed (the old file then stays as it was).
bool FinishGif(GifRecording& gif, int64_t endMs, std::string& error);

}  // namespace kelmo
