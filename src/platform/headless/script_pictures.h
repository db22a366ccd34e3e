// What becomes of the pictures a script's `screen`, `png` and `gif` lines ask for. The
// headless backend hands them over as the script runs and keeps none of them; the capture
// layer writes them to files, and tests keep the ones they look at.
#pragma once
#include <cstdint>
#include <string>

#include "platform/headless/script.h"
#include "platform/surface.h"

namespace kelmo {

// Each call returns an error message, or an empty text when all went well.
class ScriptPictures {
 public:
  virtual ~ScriptPictures() = default;
  // A `screen` or `png` line: the picture on show.
  virtual std::string Capture(const ScriptCommand& command, const Surface& shown) = 0;
  // A `gif PATH MS` line at `nowMs`, the picture on show its first frame; ends a GIF being
  // written.
  virtual std::string StartGif(const ScriptCommand& command, const Surface& shown, int64_t nowMs) = 0;
  // A picture presented at `nowMs`.
  virtual std::string Presented(const Surface& shown, int64_t nowMs) = 0;
  // The clock reached `nowMs`; a GIF whose time is up ends. With `last`, the pictures end
  // there (the display is going) and so does a GIF being written.
  virtual std::string ClockAt(int64_t nowMs, bool last) = 0;
};

}  // namespace kelmo
