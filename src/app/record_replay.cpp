#include "app/record_replay.h"

#include <utility>

#include "board/random.h"
#include "board/simulation.h"
#include "capture/replay.h"
#include "capture/sha256.h"

namespace kelmo {

uint32_t CountKeyReads() { return gSimulation.KeyReads; }

std::vector<std::string> RunRecorded(Platform& live, StartSettings start, std::FILE* out, bool deferErrors,
                                     StartFailure* failed) {
  if (!start.haveSeed) start.seed = TimeOfDaySeed(live.SecondsSinceMidnight());
  start.haveSeed = true;
  RecordingHeader header{start.worldPath, start.worldPath.empty() ? "" : FileSha256(start.worldPath), start.seed,
                         start.folder};
  header.rules = start.input;
  RecordingPlatform recorder(live, out, header, deferErrors);
  const StartFailure ended = RunApplication(recorder, start);
  if (failed != nullptr) *failed = ended;
  return recorder.Finish();
}

InputRules ReplayRules(const RecordingHeader& header, const InputRules& program) {
  return header.recording ? header.rules : program;
}

std::vector<std::string> RunReplay(Platform& live, const StartSettings& start, HeadlessConfig config,
                                   std::unique_ptr<std::istream> script, StartFailure* failed) {
  // A key pressed and let go at one moment still reaches a read wherever taps count.
  config.showEveryPress = start.input.taps != TapRule::Lost;
  ReplayPlatform player(live, std::move(config));
  player.SetScript(std::move(script));
  player.SetKeyReads(CountKeyReads);
  const StartFailure ended = RunApplication(player, start);
  if (failed != nullptr) *failed = ended;
  return player.WriteErrors();
}

}  // namespace kelmo
