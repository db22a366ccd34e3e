#include "app/record_replay.h"

#include <utility>

#include "board/random.h"
#include "board/simulation.h"
#include "capture/replay.h"
#include "capture/sha256.h"

namespace kelmo {

uint32_t CountKeyReads() { return gSimulation.KeyReads; }

std::vector<std::string> RunRecorded(Platform& live, StartSettings start, SafeFile out, bool deferErrors,
                                     StartFailure* failed, bool* lost) {
  if (!start.haveSeed) start.seed = TimeOfDaySeed(live.SecondsSinceMidnight());
  start.haveSeed = true;
  RecordingHeader header{start.worldPath, start.worldPath.empty() ? "" : FileSha256(start.worldPath), start.seed,
                         start.folder};
  header.rules = start.input;
  RecordingPlatform recorder(live, std::move(out), header, deferErrors);
  const StartFailure ended = RunApplication(recorder, start);
  if (failed != nullptr) *failed = ended;
  std::vector<std::string> errors = recorder.Finish();
  if (lost != nullptr) *lost = recorder.Failed();
  return errors;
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
