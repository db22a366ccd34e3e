// The browser backend: the picture on the page's canvas, keys and mouse presses from the
// page's events, and yields that return to the browser until the next event.
#pragma once
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kelmo {

// How a yield with nothing to do waits: as a live session's, or briefly, for a replay
// that holds the engine back to real time itself.
enum class WebYields { Live, ForReplay };

std::unique_ptr<Platform> MakeWebPlatform(WebYields yields = WebYields::Live);

// Writes the pictures the page showed over the last seconds as an animated GIF at `path`;
// false, with a message in `error`, when it cannot.
bool SaveRecentGif(const std::string& path, std::string& error);

}  // namespace kelmo
