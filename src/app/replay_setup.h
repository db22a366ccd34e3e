// What a script or a recording needs before it plays: read once, checked through, its
// seed, its world, and the files it would write.
#pragma once
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/headless/script.h"

namespace kelmo {

// Reads the script at `path` (a file, a pipe, or "-" for standard input) once, checks it
// through, so a malformed one is refused before anything runs, and takes its seed into
// `o`; `script` then plays it. A recording whose last line was cut off (the player killed
// while writing it) plays up to that line, with a warning. The lines that write files go
// into `captures`. Returns -1 to go on, otherwise the exit status.
int OpenScript(const std::string& path, Options& o, std::unique_ptr<std::istream>& script,
               std::vector<ScriptCommand>* captures = nullptr);

// The recording's world and folder, read from its header in `script` (which is then
// rewound), unless WORLD and --dir name others, with a warning when the world given is
// not the one recorded; a recording made before taps between steps were kept is replayed
// with exact sampling (o.pollOnly).
void ChooseReplayWorld(const std::string& recording, std::istream& script, Options& o);

// Refuses, with status 2, an output that is one of the inputs: --record or --out naming
// the world, the script or the watched source, and a capture line of the script naming
// any of them. Returns -1 to go on.
int RefuseOutputsOverInputs(const Options& o, const std::vector<ScriptCommand>& captures);

}  // namespace kelmo
