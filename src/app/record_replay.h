// Recording a session and playing one back on a live backend: the one path the programs
// and the page share.
#pragma once
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "capture/recorder.h"
#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"

namespace kelmo {

// The most a script or a recording may hold: hours of play as a recording.
inline constexpr uint64_t kMaxScriptBytes = uint64_t{64} << 20;

// A script or a recording read once (from a file, or with FileOrPipe also a pipe or "-")
// and checked through. A recording whose last line was cut off (the player killed while
// writing it) loses that line, and `warning` says so; `check` is then of what is kept.
struct LoadedScript {
  std::unique_ptr<std::istringstream> text;  // from its start; null when it cannot be read
  ScriptCheck check;
  std::string error;    // why the file cannot be read
  std::string warning;  // the cut last line
};
LoadedScript LoadScript(const std::string& path, FileSource source);

// What a script's `step` watches: the count of game steps that read a held key.
uint32_t CountKeyReads();

// Runs the application on `live`, recording the session into `out` (opened beside its
// target), which takes the target's place at the end. The seed is fixed first (the time of
// day's unless `start` names one) so that the recording names it, with the world, its
// SHA-256, the folder and the rules of input. Returns the errors kept for the end (all of
// them with `deferErrors`, else they were printed), in `failed` (when given) why the
// application could not start, and in `lostBecause` why a write failed (the recording is
// then lost and the target as it was; empty when it was written whole).
std::vector<std::string> RunRecorded(Platform& live, StartSettings start, SafeFile out, bool deferErrors,
                                     StartFailure* failed = nullptr, std::string* lostBecause = nullptr);

// The rules of input a script with this header replays under: a recording's own, and
// `program` for a script written by hand.
InputRules ReplayRules(const RecordingHeader& header, const InputRules& program);

// Plays `script` back on `live` at the pace it was played, under `start.input`. Returns
// the errors of the picture files the script asked for, and in `failed` (when given) why
// the application could not start.
std::vector<std::string> RunReplay(Platform& live, const StartSettings& start, HeadlessConfig config,
                                   std::unique_ptr<std::istream> script, StartFailure* failed = nullptr);

}  // namespace kelmo
