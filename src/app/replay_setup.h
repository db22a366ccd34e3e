// What a script or a recording needs before it plays: read through once, its seed, its world.
#pragma once
#include <istream>
#include <memory>
#include <string>

#include "app/options.h"

namespace kelmo {

// Reads the script at `path` through once, so a malformed one is refused before anything
// runs, takes its seed into `o`, and rewinds it to be read as it runs. Returns -1 to go
// on, otherwise the exit status.
int OpenScript(const std::string& path, Options& o, std::unique_ptr<std::istream>& script);

// The recording's world and folder, unless WORLD and --dir name others, with a warning
// when the world given is not the one recorded; a recording made before taps between
// steps were kept is replayed with exact sampling (o.pollOnly).
void ChooseReplayWorld(const std::string& recording, Options& o);

}  // namespace kelmo
