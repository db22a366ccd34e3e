// The browser backend: the picture on the page's canvas, keys and mouse presses from the
// page's events, and yields that return to the browser until the next event.
#pragma once
#include <memory>

#include "platform/platform.h"

namespace kelmo {

// How a yield with nothing to do waits: as a live session's, or briefly, for a replay
// that holds the engine back to real time itself.
enum class WebYields { Live, ForReplay };

std::unique_ptr<Platform> MakeWebPlatform(WebYields yields = WebYields::Live);

}  // namespace kelmo
