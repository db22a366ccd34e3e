// The files a script's `screen`, `png` and `gif` lines write: the screen text dump, a PNG
// picture, an animated GIF of the pictures presented for the given time.
#pragma once
#include <string>

#include "capture/gif_writer.h"
#include "platform/headless/script_pictures.h"

namespace kelmo {

class PictureFiles final : public ScriptPictures {
 public:
  std::string Capture(const ScriptCommand& command, const Surface& shown) override;
  std::string StartGif(const ScriptCommand& command, const Surface& shown, int64_t nowMs) override;
  std::string Presented(const Surface& shown, int64_t nowMs) override;
  std::string ClockAt(int64_t nowMs, bool last) override;

 private:
  std::string EndGif(int64_t nowMs);

  GifRecording gif_;
  int64_t gifEnd_ = 0;
};

}  // namespace kelmo
