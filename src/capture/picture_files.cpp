/*
 * Writes the pictures a script asks for; an empty return means success, any other text is the
 * error. StartGif opens the single recording and Presented adds frames to it. Presented or ClockAt
 * finishes it, whichever first sees the end time.
 */
#include "capture/picture_files.h"

#include <algorithm>

#include "capture/png_writer.h"
#include "capture/screen_text.h"
#include "platform/files.h"
#include "platform/palette.h"

namespace kelmo {

std::string PictureFiles::Capture(const ScriptCommand& command, const Surface& shown) {
  std::string error;
  if (command.op == ScriptOp::Png) return WritePng(command.path, shown, error) ? "" : error;
  return WriteFileWhole(command.path, ScreenText(shown));
}

std::string PictureFiles::StartGif(const ScriptCommand& command, const Surface& shown, int64_t nowMs) {
  // gif_ holds one recording, so a running one is finished first.
  const std::string ended = EndGif(nowMs);
  std::string error;
  if (!kelmo::StartGif(gif_, command.path, shown, nowMs, kPalette, error))
    return ended.empty() ? error : ended + "; " + error;
  gifEnd_ = nowMs + command.value;
  return ended;
}

std::string PictureFiles::Presented(const Surface& shown, int64_t nowMs) {
  if (!GifActive(gif_)) return "";
  if (nowMs >= gifEnd_) return EndGif(nowMs);
  AddGifFrame(gif_, shown, nowMs);
  return "";
}

std::string PictureFiles::ClockAt(int64_t nowMs, bool last) {
  return GifActive(gif_) && (last || nowMs >= gifEnd_) ? EndGif(nowMs) : "";
}

std::string PictureFiles::EndGif(int64_t nowMs) {
  if (!GifActive(gif_)) return "";
  std::string error;
  // Time past gifEnd_ is cut off: started at 1000 with value 500, a finish at 1530 passes 1500.
  return FinishGif(gif_, std::min(nowMs, gifEnd_), error) ? "" : error;
}

}  // namespace kelmo
