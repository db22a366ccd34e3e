// The page's entry points: runs the application once on the browser backend (the page
// calls it again to start the player anew after it has ended), recording the session or
// playing a recording back, and checks a file with the player's own loader before the
// page keeps it. The page's editor build adds web_editor.cpp.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "app/application.h"
#include "app/backends.h"
#include "app/record_replay.h"
#include "capture/recent_pictures.h"
#include "capture/recent_pictures_platform.h"
#include "capture/recorder.h"
#include "platform/files.h"
#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "platform/web/web_bridge.h"
#include "platform/web/web_platform.h"
#include "object/object.h"
#include "shell/shell.h"
#include "world/listing.h"
#include "world/loader.h"
#include "world/world.h"

namespace {

constexpr const char* kWorldFolder = kWebWorldFolder;
constexpr const char* kAppFolder = kWebAppFolder;

// The pictures the page showed lately, kept across runs of the player, timed as the
// backend's tick count is.
kelmo::RecentPictures gRecent;

int64_t NowMs() { return static_cast<int64_t>(std::floor(kelmo_web_now())); }

// How the page starts the player on the world at `worldPath` (none when empty): afresh,
// with the program's rules of input.
kelmo::StartSettings StartOn(const std::string& worldPath) {
  kelmo::ResetModuleStates();
  kelmo::StartSettings start;
  start.folder = kWorldFolder;
  start.worldPath = worldPath;
  return start;
}

std::string Text(const char* text) { return text ? text : ""; }

// The first line of a script that asks for a file (a picture, a screen's text, a GIF, a
// reload), or 0. A recording holds only keys and waits; on the page such lines would
// only fill its memory with pictures no one sees.
int FirstFileLine(std::istream& in) {
  kelmo::ScriptReader reader;
  reader.in = &in;
  kelmo::ScriptCommand command;
  while (kelmo::ReadScriptCommand(reader, command)) {
    using Op = kelmo::ScriptOp;
    if (command.op == Op::Screen || command.op == Op::Png || command.op == Op::Gif || command.op == Op::Reload)
      return command.line;
  }
  return 0;
}

// Rewinds a script read through.
bool Rewind(std::istream& in) {
  in.clear();
  return static_cast<bool>(in.seekg(0));
}

}  // namespace

// Runs the player on the world at `worldPath` (none when empty). With a `recordPath`, the
// session is written there as a recording that kelmo --replay plays back. Returns "" when
// it was written in full (or none was asked for), else why not ("No space left on
// device": a write error stops the session, and the partial file is removed).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_run(const char* worldPath, const char* recordPath) {
  static std::string lostBecause;
  lostBecause.clear();
  const std::string world = Text(worldPath);
  kelmo::OpenedBackend backend = kelmo::OpenBackend({});
  if (!backend.platform) return (lostBecause = backend.error).c_str();
  kelmo::RecentPicturesPlatform remembering(*backend.platform, gRecent);
  kelmo::Platform* platform = &remembering;
  if (Text(recordPath).empty()) {
    kelmo::RunApplication(*platform, StartOn(world));
    return lostBecause.c_str();
  }
  kelmo::SafeFile out;
  if (!out.Open(recordPath).empty()) return (lostBecause = out.Reason()).c_str();
  kelmo::RunRecorded(*platform, StartOn(world), std::move(out), true, nullptr, &lostBecause);
  return lostBecause.c_str();
}

// Plays the recording at `recordingPath` back on the world at `worldPath` (none when
// empty), as kelmo --replay does; the page's keys are read only for Escape, which ends
// it. Returns "" when it was played, else why the recording was refused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_replay(const char* recordingPath, const char* worldPath) {
  static std::string refusal;
  kelmo::LoadedScript loaded = kelmo::LoadScript(Text(recordingPath), kelmo::FileSource::RegularFile);
  if (!loaded.error.empty()) return (refusal = loaded.error).c_str();
  if (!loaded.warning.empty()) kelmo::PrintMessage("warning: " + loaded.warning);  // the browser's console
  const kelmo::ScriptCheck check = loaded.check;
  if (!check.error.empty()) return (refusal = check.error).c_str();
  std::unique_ptr<std::istream> script = std::move(loaded.text);
  if (!Rewind(*script)) return (refusal = "it cannot be read").c_str();
  if (const int line = FirstFileLine(*script); line > 0)
    return (refusal = "line " + std::to_string(line) + " asks for a file, which a recording never does").c_str();
  if (!Rewind(*script)) return (refusal = "it cannot be read").c_str();
  const kelmo::RecordingHeader header = kelmo::ReadRecordingHeader(*script);
  if (!Rewind(*script)) return (refusal = "it cannot be read").c_str();
  std::unique_ptr<kelmo::Platform> live = kelmo::MakeWebPlatform(kelmo::WebYields::ForReplay);
  kelmo::HeadlessConfig config;
  config.appFolder = kAppFolder;
  config.secondsSinceMidnight = live->SecondsSinceMidnight();
  kelmo::RecentPicturesPlatform remembering(*live, gRecent);
  kelmo::StartSettings start = StartOn(Text(worldPath));
  start.haveSeed = check.haveSeed;
  start.seed = check.seed;
  start.input = kelmo::ReplayRules(header, start.input);
  kelmo::RunReplay(remembering, start, config, std::move(script));
  refusal.clear();
  return refusal.c_str();
}

// Why the player's loader refuses the `size` bytes at `data`, in its words; "" when it
// loads them. A file larger than any world is refused unread, and so is one the page had
// no memory to hand over (`data` null). The player may be waiting in a screen meanwhile:
// its world is set aside during the check and put back unchanged.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_world_refusal(const uint8_t* data, double size) {
  static std::string refusal;
  const uint64_t bytes = std::isfinite(size) && size > 0 ? static_cast<uint64_t>(std::min(size, 9e15)) : 0;
  int16_t code = kelmo::kLoadOk;
  if (bytes > kelmo::kMaxWorldFileBytes) {
    code = kelmo::kLoadNotWorld;
  } else if (data == nullptr) {
    code = kelmo::kLoadNoMemory;
  } else {
    kelmo::World playing = std::move(kelmo::gWorld);
    kelmo::gWorld = kelmo::World{};
    code = kelmo::LoadWorldBytes(data, static_cast<size_t>(bytes));
    kelmo::gWorld = std::move(playing);
  }
  refusal = code == kelmo::kLoadOk ? "" : kelmo::LoadResultText(code, bytes);
  return refusal.c_str();
}

// Writes the last seconds the page showed as an animated GIF at `path`: "" when written,
// else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_save_gif(const char* path) {
  static std::string error;
  error.clear();
  kelmo::WriteRecentGif(gRecent, Text(path), NowMs(), error);
  return error.c_str();
}

// The file the world in play was loaded from, "" while there is none: what the page's
// Share and Download give.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_world_path() { return kelmo::gShell.WorldPath.c_str(); }

// 1 when the file selector lists a file named `name`, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_listed_name(const char* name) {
  return kelmo::IsListedName(Text(name)) ? 1 : 0;
}

// For the page's buttons: 1 while a message window is on show, else 0; and 1 while it has
// an option in its selection row, else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_window_shown() { return kelmo::gObject.WindowOpen ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_window_selects_option() {
  return kelmo::WindowSelectsOption() ? 1 : 0;
}

// For a tap at pixel (x, y) of the picture on show: the lines the message window scrolls
// down (negative: up) to bring the option tapped into its selection row, or 0 with
// `*onOption` 0 when no option is drawn there.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_window_option(int32_t x, int32_t y, int32_t* onOption) {
  *onOption = 0;
  if (!kelmo::gObject.WindowOpen) return 0;
  const kelmo::Surface* shown = kelmo::ThePlatform().FrontBuffer();
  if (shown == nullptr || x < 0 || y < shown->glyphTop) return 0;
  const int column = x / kelmo::kCellPixelWidth + 1;
  const int row = (y - shown->glyphTop) / kelmo::kCellPixelHeight + 1;
  if (!kelmo::WindowShowsOptionAt(column, row)) return 0;
  *onOption = 1;
  return kelmo::WindowStepsToRow(row);
}
