/*
 * Saves the front buffer as a PNG named by local time when the wrapped platform reports Print
 * Screen. Yield leaves the outcome as a note, which TakeNote hands out once. Each success also
 * counts up gSnapshot.saved, which RecordingPlatform compares at its yields to log the picture's
 * name.
 */
#include "capture/snapshot.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "capture/png_writer.h"
#include "platform/host.h"
#include "platform/console.h"

namespace kelmo {

SnapshotState gSnapshot;

void ResetCaptureStates() { gSnapshot = {}; }

std::string SaveSnapshot(const Surface& picture, std::string& error) {
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime(now);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "kelmo-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stamp) + ".png";
  std::error_code unreadable;  // counts as free, as the writer then says why it cannot write
  // Pictures saved within one second share a stamp, so the second gets -2, the third -3.
  for (int n = 2; std::filesystem::exists(PathFromUtf8(name), unreadable); ++n) {
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  }
  if (!WritePng(name, picture, error)) return std::string();
  ++gSnapshot.saved;
  gSnapshot.lastName = name;
  return name;
}

WindowEvent SnapshotPlatform::Yield() {
  const WindowEvent event = inner_.Yield();
  const Surface* front = inner_.FrontBuffer();
  if (inner_.TakePrintScreen() && front) {
    std::string error;
    const std::string name = SaveSnapshot(*front, error);
    note_ = name.empty() ? "Print Screen: the picture cannot be saved" : "Picture saved as " + name;
    if (name.empty() && reportErrors_) WriteText(stderr, "kelmo: " + error + "\n");
  }
  return event;
}

std::string SnapshotPlatform::TakeNote() {
  // This wrapper's own note goes first; the inner platform is asked only once note_ is empty.
  if (!note_.empty()) return std::exchange(note_, std::string());
  return inner_.TakeNote();
}

}  // namespace kelmo
