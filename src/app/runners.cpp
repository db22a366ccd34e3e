#include "app/runners.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/backends.h"
#include "app/messages.h"
#include "app/record_replay.h"
#include "app/replay_setup.h"
#include "app/watch_session.h"
#include "capture/picture_files.h"
#include "capture/snapshot.h"
#include "display/font.h"
#include "display/font_format.h"
#include "editor/editor.h"
#include "platform/headless/headless_platform.h"
#include "platform/files.h"
#include "platform/host.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {
namespace {

StartSettings StartOf(const Options& o) {
  return {o.folder,     o.worldPath, o.haveSeed, o.seed,
          o.startBoard, o.startX,    o.startY,   RulesOf(o),
          o.keysByPosition ? KeyMapping::Position : KeyMapping::Letter};
}

// The headless backend shows a key pressed and let go at one moment to the next read,
// unless taps are not kept.
HeadlessConfig HeadlessConfigOf(const Options& o) {
  HeadlessConfig config;
  config.showEveryPress = !o.pollOnly;
  return config;
}

// A --dir folder must be one the file selector can list; false after a message when not.
bool FolderReadable(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::directory_iterator listing(PathFromUtf8(folder), error);
  if (!error) return true;
  PrintMessage("cannot read the folder " + folder + ": " + error.message());
  return false;
}

// The font must serve before any window opens: without it the screens hold no text.
bool FontReadable() {
  const std::string problem = CheckFontFile(ExecutableFolder() + "/" + std::string(fontformat::kFontFileName));
  if (problem.empty()) return true;
  PrintMessage("cannot start: " + problem);
  return false;
}

// --start must name a board of the world and, with a cell, an empty one; false after a
// message naming the limits when it does not. A world that does not load is the title
// screen's to report.
bool StartPlaceValid(const Options& o) {
  if (o.startBoard < 0 || o.worldPath.empty() || LoadWorld(o.worldPath) != kLoadOk) return true;
  const std::string start = "--start " + std::to_string(o.startBoard) +
                            (o.startX > 0 ? "," + std::to_string(o.startX) + "," + std::to_string(o.startY) : "");
  if (!IsBoardIndex(o.startBoard + 1)) {
    PrintMessage(start + ": the world has boards 0.." + std::to_string(gWorld.BoardCount - 1));
    return false;
  }
  if (o.startX <= 0) return true;
  const Tile cell = gWorld.Boards[o.startBoard + 1].Tiles[o.startY][o.startX];
  if (cell.Element == Empty) return true;
  PrintMessage(start + ": cell " + std::to_string(o.startX) + "," + std::to_string(o.startY) + " of board " +
               std::to_string(o.startBoard) + " holds " + std::string(ElementOf(cell.Element).name) +
               "; the player starts on an empty cell (X 1.." + std::to_string(kBoardWidth) + ", Y 1.." +
               std::to_string(kBoardHeight) + ")");
  return false;
}

// The status a scripted run ends with: 1 when one of its outputs could not be written.
int ReportWriteErrors(const HeadlessPlatform& platform) {
  for (const std::string& error : platform.WriteErrors()) PrintMessage(error);
  return platform.WriteErrors().empty() ? kExitOk : kExitFailure;
}

// kExitOk when the application started; else kExitFailure after saying why.
int StartStatus(StartFailure failed) {
  if (failed == StartFailure::None) return kExitOk;
  PrintMessage(failed == StartFailure::Input ? "cannot start: the keyboard and the mouse cannot be opened"
                                             : "cannot start: no display mode can be set, and no window opened");
  return kExitFailure;
}

}  // namespace

int RunHeadless(Options o) {
  if (!FolderReadable(o.folder) || !FontReadable()) return kExitFailure;
  std::unique_ptr<std::istream> script;
  std::vector<ScriptCommand> captures;
  if (const int status = OpenScript(o.scriptPath, o, script, &captures); status >= 0) return status;
  if (o.watchPath.empty()) ChooseReplayWorld(o.scriptPath, *script, o);
  if (const int status = RefuseOutputsOverInputs(o, captures); status >= 0) return status;
  PictureFiles files;
  HeadlessConfig config = HeadlessConfigOf(o);
  config.pictures = &files;
  config.secondsSinceMidnight = LocalSecondsSinceMidnight();
  HeadlessPlatform platform(config);
  platform.SetScript(std::move(script));
  platform.SetKeyReads(CountKeyReads);
  WatchSession watch;
  if (!o.watchPath.empty()) {
    if (!StartWatch(o, watch)) return kExitFailure;
    platform.SetReloadWait(WaitForWatchedSave);
  }
  if (!StartPlaceValid(o)) {
    EndWatch(watch);
    return kExitUsage;
  }
  const StartFailure failed = RunApplication(platform, StartOf(o));
  EndWatch(watch);
  const int written = ReportWriteErrors(platform);
  return failed != StartFailure::None ? StartStatus(failed) : written;
}

int RunInteractive(Options o) {
#ifdef _WIN32
  if (o.terminal || !o.watchPath.empty()) {
    PrintMessage(o.terminal ? "--terminal is not available on Windows: play full screen or with --windowed"
                            : "--watch is not available on Windows yet: compile the source with kelmo-world");
    return kExitUsage;
  }
#endif
  if (!FolderReadable(o.folder) || !FontReadable()) return kExitFailure;
  std::unique_ptr<std::istream> replay;
  std::vector<ScriptCommand> captures;
  if (!o.replayPath.empty()) {
    if (const int status = OpenScript(o.replayPath, o, replay, &captures); status >= 0) return status;
    ChooseReplayWorld(o.replayPath, *replay, o);
  }
  if (const int status = RefuseOutputsOverInputs(o, captures); status >= 0) return status;
  // Opened before the display, so a recording that cannot be written stops the start.
  SafeFile record;
  if (!o.recordPath.empty()) {
    if (const std::string error = record.Open(o.recordPath); !error.empty()) {
      PrintMessage(error);
      return kExitFailure;
    }
  }
  WatchSession watch;
  if (!o.watchPath.empty() && !StartWatch(o, watch)) return kExitFailure;
  if (!StartPlaceValid(o)) {
    EndWatch(watch);
    return kExitUsage;
  }
  OpenedBackend backend = OpenBackend({o.windowed, o.terminal});
  if (!backend.platform) {
    PrintMessage(backend.error);
    EndWatch(watch);
    return kExitFailure;
  }
  // Standard error is the terminal played in: errors wait for the end.
  const bool deferErrors = backend.drawsInTerminal && isatty(STDERR_FILENO) != 0;
  watch.deferErrors = deferErrors;
  SnapshotPlatform live(*backend.platform, !deferErrors);
  std::vector<std::string> errors;
  int status = kExitOk;
  StartFailure failed = StartFailure::None;
  if (replay) {
    PictureFiles files;
    HeadlessConfig config;
    config.pictures = &files;
    errors = RunReplay(live, StartOf(o), config, std::move(replay), &failed);
    if (!errors.empty()) status = kExitFailure;
  } else if (record.IsOpen()) {
    std::string lostBecause;
    errors = RunRecorded(live, StartOf(o), std::move(record), deferErrors, &failed, &lostBecause);
    if (!lostBecause.empty()) status = kExitFailure;
  } else {
    failed = RunApplication(live, StartOf(o));
  }
  backend.platform.reset();  // the terminal restored before the errors kept for the end are printed
  EndWatch(watch);
  for (const std::string& message : errors) PrintMessage(message);
  if (failed != StartFailure::None) return StartStatus(failed);
  return status;
}

int RunEditing(Options o) {
  const editor::EditorStart start{o.worldPath, RulesOf(o)};
  if (o.headless) {
    std::unique_ptr<std::istream> script;
    if (const int status = OpenScript(o.scriptPath, o, script); status >= 0) return status;
    PictureFiles files;
    HeadlessConfig config = HeadlessConfigOf(o);
    config.pictures = &files;
    HeadlessPlatform platform(config);
    platform.SetScript(std::move(script));
    const editor::EditorEnd end = editor::RunEditor(platform, start);
    if (!end.error.empty()) PrintMessage(end.error);
    const int written = ReportWriteErrors(platform);
    return end.status != 0 ? kExitFailure : written;
  }
#ifdef _WIN32
  if (o.terminal) {
    PrintMessage("--terminal is not available on Windows: edit full screen or with --windowed");
    return kExitUsage;
  }
#endif
  OpenedBackend backend = OpenBackend({o.windowed, o.terminal});
  if (!backend.platform) {
    PrintMessage(backend.error);
    return kExitFailure;
  }
  const bool deferErrors = backend.drawsInTerminal && isatty(STDERR_FILENO) != 0;
  SnapshotPlatform live(*backend.platform, !deferErrors);
  const editor::EditorEnd end = editor::RunEditor(live, start);
  backend.platform.reset();  // the terminal restored before the error is printed
  if (!end.error.empty()) PrintMessage(end.error);
  return end.status != 0 ? kExitFailure : kExitOk;
}

}  // namespace kelmo
