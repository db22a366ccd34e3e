/*
 * Prepares a script or a recording for its run by filling the gaps in the shared Options and
 * checking paths. OpenScript comes first, since the header is read from the stream it hands over.
 * The check of outputs belongs after ChooseReplayWorld, which may set the world path from the
 * header; earlier, that world would not be protected. Where a status is returned, -1 means go on.
 */
#include "app/replay_setup.h"

#include <set>

#include "app/messages.h"
#include "app/record_replay.h"
#include "capture/recorder.h"
#include "capture/sha256.h"
#include "platform/files.h"

namespace kelmo {

int OpenScript(const std::string& path, Options& o, std::unique_ptr<std::istream>& script,
               std::vector<ScriptCommand>* captures) {
  LoadedScript loaded = LoadScript(path, FileSource::FileOrPipe);
  if (!loaded.error.empty()) {
    PrintMessage(loaded.error);
    return kExitUsage;
  }
  if (!loaded.warning.empty()) PrintMessage("warning: " + loaded.warning);
  ScriptCheck& check = loaded.check;
  if (!check.error.empty()) {
    PrintMessage(path + ": " + check.error);
    return kExitUsage;
  }
  // A seed in the script replaces one given on the command line.
  if (check.haveSeed) {
    o.haveSeed = true;
    o.seed = check.seed;
  }
  if (captures != nullptr) *captures = std::move(check.captures);
  script = std::move(loaded.text);
  return -1;
}

void ChooseReplayWorld(const std::string& recording, std::istream& script, Options& o) {
  const RecordingHeader header = ReadRecordingHeader(script);
  // Reading the header moved the stream, and the replay needs it from the first line.
  script.clear();
  script.seekg(0);
  if (o.worldPath.empty()) o.worldPath = header.worldPath;
  if (o.folder.empty()) o.folder = header.folder;
  // A recording replays under the rules it was played under, none of the later mends.
  o.recordedRules = ReplayRules(header, o.recordedRules);
  // Only ever turns polling on, so a --poll-only from the command line stays in force whatever the
  // recording says.
  if (o.recordedRules.taps == TapRule::Lost) o.pollOnly = true;
  // Without a recorded hash or a world there is nothing to compare.
  if (header.worldSha256.empty() || o.worldPath.empty()) return;
  const std::string sha256 = FileSha256(o.worldPath);
  // An empty hash means the file could not be read, which is told apart from a differing world;
  // both only warn, and the replay goes on.
  if (sha256.empty()) {
    PrintMessage("warning: cannot read the world " + o.worldPath + "; " + recording + " will not replay as recorded");
  } else if (sha256 != header.worldSha256) {
    PrintMessage("warning: " + o.worldPath + " is not the world " + recording + " was recorded with; the replay may differ");
  }
}

int RefuseOutputsOverInputs(const Options& o, const std::vector<ScriptCommand>& captures) {
  const struct {
    const std::string& path;
    const char* what;
  } inputs[] = {{o.worldPath, "the world"},
                {o.scriptPath, "the script"},
                {o.replayPath, "the recording"},
                {o.watchPath, "the source"}};
  auto refused = [&](const std::string& output, const std::string& writer) {
    for (const auto& input : inputs) {
      // Unused inputs are empty and "-" is standard input, so neither names a file an output could
      // replace.
      if (input.path.empty() || input.path == "-" || !SameFile(output, input.path)) continue;
      PrintMessage(writer + " would overwrite " + input.what + " " + input.path + "; nothing written");
      return true;
    }
    return false;
  };
  if (!o.recordPath.empty() && refused(o.recordPath, "--record")) return kExitUsage;
  if (!o.outPath.empty() && refused(o.outPath, "--out")) return kExitUsage;
  std::set<std::string> seen;
  for (const ScriptCommand& capture : captures) {
    if (!seen.insert(capture.path).second) continue;
    if (refused(capture.path, o.scriptPath + ": line " + std::to_string(capture.line) + ":")) return kExitUsage;
  }
  return -1;
}

}  // namespace kelmo
