// The backends this build has, in the order they are tried.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kelmo {

struct BackendRequest {
  bool windowed = false;       // a window rather than the full screen
  bool terminalOnly = false;   // skip the backends that open a window
};

struct OpenedBackend {
  std::unique_ptr<Platform> platform;  // nullptr when none could start
  bool drawsInTerminal = false;        // standard error may be the terminal played in
  std::string error;                   // why each backend tried could not start, "; " between them
};

// Starts the first backend of the table that `request` allows and that can start.
OpenedBackend OpenBackend(const BackendRequest& request);

}  // namespace kelmo
