// The Windows backend (the player on Windows). This header keeps windows.h out of its users.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kelmo {

// A platform on a Win32 form, in an exclusive full-screen DirectDraw mode unless
// `windowed`; nullptr (with a message in `error`) when no form can be made.
std::unique_ptr<Platform> MakeWindowsPlatform(bool windowed, std::string& error);

}  // namespace kelmo
