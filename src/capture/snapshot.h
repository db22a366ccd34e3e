// The still picture of live play that Print Screen saves.
#pragma once
#include <string>

#include "platform/forwarding_platform.h"
#include "platform/surface.h"

namespace kelmo {

// Saves `picture` as kelmo-YYYYMMDD-HHMMSS.png (local time) in the current folder, with
// -2, -3, ... added when that name is taken. Returns the name, or empty with a message
// in `error`.
std::string SaveSnapshot(const Surface& picture, std::string& error);

// The pictures saved so far, which a recording notes at the moment they were taken.
struct SnapshotState {
  int saved = 0;
  std::string lastName;
};
extern SnapshotState gSnapshot;
// The capture layer's module state as at start; the engine's is ResetModuleStates' (shell).
void ResetCaptureStates();

// A live backend whose Print Screen saves the picture on show, at the yield that brought
// the key, and says so on the message row with the file's name. A failure is said there
// too, and printed on standard error when `reportErrors` (not while a terminal's screen
// would hide it).
class SnapshotPlatform final : public ForwardingPlatform {
 public:
  SnapshotPlatform(Platform& live, bool reportErrors) : ForwardingPlatform(live), reportErrors_(reportErrors) {}
  WindowEvent Yield() override;
  std::string TakeNote() override;

 private:
  bool reportErrors_;
  std::string note_;
};

}  // namespace kelmo
