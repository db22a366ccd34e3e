#include "app/replay_setup.h"

#include <fstream>

#include "app/messages.h"
#include "app/record_replay.h"
#include "capture/recorder.h"
#include "capture/sha256.h"
#include "platform/headless/script.h"
#include "platform/host.h"

namespace kelmo {

int OpenScript(const std::string& path, Options& o, std::unique_ptr<std::istream>& script) {
  auto in = std::make_unique<std::ifstream>(PathFromUtf8(path), std::ios::binary);
  if (!*in) {
    PrintMessage("cannot read script " + path);
    return kExitUsage;
  }
  const ScriptCheck check = CheckScript(*in);
  if (!check.error.empty()) {
    PrintMessage(path + ": " + check.error);
    return kExitUsage;
  }
  if (check.haveSeed) {
    o.haveSeed = true;
    o.seed = check.seed;
  }
  in->clear();
  if (!in->seekg(0)) {
    PrintMessage("cannot read script " + path);
    return kExitUsage;
  }
  script = std::move(in);
  return -1;
}

void ChooseReplayWorld(const std::string& recording, Options& o) {
  std::ifstream in(PathFromUtf8(recording), std::ios::binary);
  const RecordingHeader header = ReadRecordingHeader(in);
  if (o.worldPath.empty()) o.worldPath = header.worldPath;
  if (o.folder.empty()) o.folder = header.folder;
  // A recording replays under the rules it was played under, none of the later mends.
  o.recordedRules = ReplayRules(header, o.recordedRules);
  if (o.recordedRules.taps == TapRule::Lost) o.pollOnly = true;
  if (header.worldSha256.empty() || o.worldPath.empty()) return;
  const std::string sha256 = FileSha256(o.worldPath);
  if (sha256.empty()) {
    PrintMessage("warning: cannot read the world " + o.worldPath + "; " + recording + " will not replay as recorded");
  } else if (sha256 != header.worldSha256) {
    PrintMessage("warning: " + o.worldPath + " is not the world " + recording + " was recorded with; the replay may differ");
  }
}

}  // namespace kelmo
