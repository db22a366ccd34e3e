// The SDL2 window backend (the player). This header keeps SDL itself out of its users.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kelmo {

// A platform on an SDL window, full screen unless `windowed`; nullptr (with a message in
// `error`) when no display is available.
std::unique_ptr<Platform> MakeSdlPlatform(bool windowed, std::string& error);

}  // namespace kelmo
