// The browser backend: the picture on the page's canvas, keys and mouse presses from the
// page's events, and yields that return to the browser until the next event.
#pragma once
#include <memory>

#include "platform/platform.h"

namespace kelmo {

std::unique_ptr<Platform> MakeWebPlatform();

}  // namespace kelmo
