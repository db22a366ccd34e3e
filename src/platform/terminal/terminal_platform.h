// The terminal backend: the 80 x 25 picture drawn in a text terminal, keys read from it.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kelmo {

// A platform that draws in the controlling terminal; nullptr (with a message in
// `error`) when the terminal cannot be used, for example when it is smaller than 80 x 25.
std::unique_ptr<Platform> MakeTerminalPlatform(std::string& error);

}  // namespace kelmo
