#include "app/replay_setup.h"

#include <cstdio>
#include <fstream>

#include "capture/recorder.h"
#include "capture/sha256.h"
#include "platform/headless/script.h"

namespace kelmo {

int OpenScript(const std::string& path, Options& o, std::unique_ptr<std::istream>& script) {
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    std::fprintf(stderr, "kelmo: cannot read script %s\n", path.c_str());
    return kExitUsage;
  }
  const ScriptCheck check = CheckScript(*in);
  if (!check.error.empty()) {
    std::fprintf(stderr, "kelmo: %s: %s\n", path.c_str(), check.error.c_str());
    return kExitUsage;
  }
  if (check.haveSeed) {
    o.haveSeed = true;
    o.seed = check.seed;
  }
  in->clear();
  if (!in->seekg(0)) {
    std::fprintf(stderr, "kelmo: cannot read script %s\n", path.c_str());
    return kExitUsage;
  }
  script = std::move(in);
  return -1;
}

void ChooseReplayWorld(const std::string& recording, Options& o) {
  std::ifstream in(recording, std::ios::binary);
  const RecordingHeader header = ReadRecordingHeader(in);
  if (o.worldPath.empty()) o.worldPath = header.worldPath;
  if (o.folder.empty()) o.folder = header.folder;
  // Recordings made before taps between steps were kept replay as they were played.
  if (header.recording && !header.keepTaps) o.pollOnly = true;
  if (header.worldSha256.empty() || o.worldPath.empty()) return;
  if (FileSha256(o.worldPath) != header.worldSha256)
    std::fprintf(stderr, "kelmo: warning: %s is not the world %s was recorded with; the replay may differ\n",
                 o.worldPath.c_str(), recording.c_str());
}

}  // namespace kelmo
