// Writes a buffer as a PNG image (8-bit RGB).
#pragma once
#include <string>

#include "platform/surface.h"

namespace kelmo {

// False, with a message in `error`, when the file cannot be written.
bool WritePng(const std::string& path, const Surface& surface, std::string& error);

}  // namespace kelmo
