/*
 * Carries a session through its two captured forms, a recording being written and a script being
 * played. Both runners wrap the live platform in another one, which RunApplication then drives,
 * and collect its write errors once the application has ended. Loading hands back a stream already
 * checked and rewound, ready to be given to the replay.
 */
#include "app/record_replay.h"

#include <algorithm>
#include <utility>

#include "board/random.h"
#include "board/simulation.h"
#include "capture/replay.h"
#include "capture/sha256.h"

namespace kelmo {

LoadedScript LoadScript(const std::string& path, FileSource source) {
  LoadedScript loaded;
  const FileRead read = ReadInputFile(path, {kMaxScriptBytes, "a script or a recording"}, source);
  if (!read.ok()) {
    loaded.error = read.error;
    return loaded;
  }
  std::string all(read.bytes.begin(), read.bytes.end());
  loaded.text = std::make_unique<std::istringstream>(all);
  loaded.check = CheckScript(*loaded.text);
  // One more than the line breaks, so this equals the number of the last line when the text ends
  // without a break: "a\nb" has one break and gives 2. An error on that line can come from a cut.
  const int lines = static_cast<int>(std::count(all.begin(), all.end(), '\n')) + 1;
  // The check may leave the stream failed at its end, and a seek on a failed stream does nothing,
  // so the state is cleared first.
  loaded.text->clear();
  loaded.text->seekg(0);
  if (!loaded.check.error.empty() && !all.empty() && all.back() != '\n' && loaded.check.errorLine == lines &&
      ReadRecordingHeader(*loaded.text).recording) {
    loaded.warning = path + ": " + loaded.check.error + ", the last line, is cut off; replaying up to it";
    // Keeps everything through the last line break: for "ab\ncd" the break is at 2, so 3
    // characters stay. The shortened text is then checked afresh, since the first result counted
    // the lost line.
    all.resize(all.rfind('\n') + 1);  // a recording's header ends in a line break
    loaded.text = std::make_unique<std::istringstream>(all);
    loaded.check = CheckScript(*loaded.text);
  }
  loaded.text->clear();
  loaded.text->seekg(0);
  return loaded;
}

uint32_t CountKeyReads() { return gSimulation.KeyReads; }

std::vector<std::string> RunRecorded(Platform& live, StartSettings start, SafeFile out, bool deferErrors,
                                     StartFailure* failed, std::string* lostBecause) {
  // A seed already given is kept, so only an unseeded start depends on the clock.
  if (!start.haveSeed) start.seed = TimeOfDaySeed(live.SecondsSinceMidnight());
  start.haveSeed = true;
  RecordingHeader header{start.worldPath, start.worldPath.empty() ? "" : FileSha256(start.worldPath), start.seed,
                         start.folder};
  header.rules = start.input;
  RecordingPlatform recorder(live, std::move(out), header, deferErrors);
  const StartFailure ended = RunApplication(recorder, start);
  if (failed != nullptr) *failed = ended;
  std::vector<std::string> errors = recorder.Finish();
  if (lostBecause != nullptr) *lostBecause = recorder.LostBecause();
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
