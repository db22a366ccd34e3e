// The still picture of live play that Print Screen saves.
#pragma once
#include <string>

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

}  // namespace kelmo
