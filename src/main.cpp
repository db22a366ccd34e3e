// The kelmo program: parses the command line, picks a backend and runs the application.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/input.h"
#include "input/keys.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "platform/host.h"
#include "capture/recorder.h"
#include "capture/replay.h"
#include "capture/sha256.h"
#include "platform/terminal/terminal_platform.h"
#include "shell/reload.h"
#include "shell/shell.h"
#include "worldtext/world_file.h"
#include "worldtext/world_watch.h"
#include "world/loader.h"
#include "world/world.h"
#ifdef KELMO_WITH_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kHelp =
    "kelmo " KELMO_VERSION "\n"
    "Usage: kelmo [options] [WORLD]\n"
    "Plays the world files (.zzt, .sav, .brd) of a folder on an 80 x 25 colour text screen.\n"
    "WORLD, a world file, is loaded before the title screen first shows; its folder is then\n"
    "the one the file selector lists, unless --dir names another.\n"
    "\n"
    "Options:\n"
    "  --windowed       open a resizable window instead of filling the screen\n"
    "                   (Alt+Enter switches between the two while playing)\n"
    "  --terminal       draw in this terminal instead of a window (needs 80 x 25);\n"
    "                   also the default when no display is available\n"
    "  --dir FOLDER     look for world files in FOLDER (default: the program's folder;\n"
    "                   the font MODE437.cpi is always read from the program's folder)\n"
    "  --seed N         seed the random generator with N instead of the time of day\n"
    "  --headless       run without a display, driven by a script (needs --script)\n"
    "  --script FILE    the script for --headless, one command a line ('#' starts a comment):\n"
    "                     seed N        seed the random generator with N (first command\n"
    "                                   only; wins over --seed)\n"
    "                     wait MS       let the application run MS virtual milliseconds\n"
    "                     skip MS       the clock jumps MS milliseconds at once, as after\n"
    "                                   a stall of the machine\n"
    "                     down KEY      hold KEY;  up KEY: release it\n"
    "                     tap KEY       down KEY, wait 30, up KEY, wait 30\n"
    "                     click         a mouse button press on the window (ends the run)\n"
    "                     screen PATH   write the picture as text: 25 rows of 80 characters\n"
    "                                   (UTF-8), an empty line, 25 rows of 80 attribute\n"
    "                                   bytes in hex\n"
    "                     png PATH      write the picture as a PNG image\n"
    "                     gif PATH MS   write every picture shown in the next MS virtual\n"
    "                                   milliseconds as an animated GIF\n"
    "                     reload        wait (up to 60 s of real time, the virtual clock\n"
    "                                   standing still) for a save of the --watch source\n"
    "                   KEY: Escape, Enter, Space, LShift, RShift, Up, Down, Left, Right,\n"
    "                   F1..F12, A..Z, 0..9, or a DirectInput key code of two or more digits\n"
    "                   (01 is Escape). The run ends with status 0 when the script ends.\n"
    "  --record FILE    write the session, played in a window or a terminal, to FILE as a\n"
    "                   script that --headless --script FILE or --replay FILE plays back\n"
    "                   exactly (with the world, the --dir folder and the seed it names);\n"
    "                   a Print Screen adds the line '# Print Screen: NAME' at its moment\n"
    "  --replay FILE    play a recording back in a window or a terminal at the speed it was\n"
    "                   played, with the WORLD given or else the one it names; Escape stops it\n"
    "  --watch SOURCE   compile the world source SOURCE (.kwt) and play it; each time the\n"
    "                   file is saved it is compiled again and loaded in place: the screen\n"
    "                   and the board shown stay, a game restarts on that board. A source\n"
    "                   that does not compile keeps the running world and shows its first\n"
    "                   error on the message row and on standard error\n"
    "  --out FILE       with --watch: write the compiled world to FILE (default: a temporary\n"
    "                   folder, removed at the end)\n"
    "  --keys MAPPING   how the window reads letter commands (W, P, Q, Y, N, ...): 'letter'\n"
    "                   (default) by the letter the key types in your keyboard layout, or\n"
    "                   'position' by where the key sits on a US keyboard. Arrows, Enter,\n"
    "                   Escape, Shift, Space and F-keys always go by position; a terminal\n"
    "                   sends letters, so there letter commands always follow the letter\n"
    "  --poll-only      a step of the game reads only the keys held at that moment, so a\n"
    "                   tap between two steps is lost (by default every tap moves once)\n"
    "  --version        show the version\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 when the application ends normally, 1 when it cannot start or a script\n"
    "output cannot be written, 2 for a wrong command line or a malformed script.\n";

struct Options {
  bool headless = false;
  bool windowed = false;
  bool terminal = false;
  bool haveSeed = false;
  double seed = 0;
  std::string folder;
  std::string scriptPath;
  std::string worldPath;
  std::string recordPath;
  std::string replayPath;
  std::string watchPath;
  std::string outPath;
  bool pollOnly = false;
  kelmo::KeyMapping keys = kelmo::KeyMapping::Letter;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kelmo: %s\nTry 'kelmo --help'.\n", message.c_str());
  return kExitUsage;
}

// Parses the command line; returns -1 to go on, otherwise the exit status.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return kExitOk;
    } else if (arg == "--version") {
      std::puts("kelmo " KELMO_VERSION);
      return kExitOk;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--windowed") {
      o.windowed = true;
    } else if (arg == "--terminal") {
      o.terminal = true;
    } else if (arg == "--seed") {
      if (!value(v)) return UsageError("--seed needs a number");
      char* end = nullptr;
      errno = 0;
      o.seed = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || errno == ERANGE) return UsageError("--seed needs a number, not '" + v + "'");
      o.haveSeed = true;
    } else if (arg == "--dir") {
      if (!value(o.folder) || o.folder.empty()) return UsageError("--dir needs a folder");
    } else if (arg == "--script") {
      if (!value(o.scriptPath) || o.scriptPath.empty()) return UsageError("--script needs a file");
    } else if (arg == "--record") {
      if (!value(o.recordPath) || o.recordPath.empty()) return UsageError("--record needs a file");
    } else if (arg == "--replay") {
      if (!value(o.replayPath) || o.replayPath.empty()) return UsageError("--replay needs a file");
    } else if (arg == "--watch") {
      if (!value(o.watchPath) || o.watchPath.empty()) return UsageError("--watch needs a world source");
    } else if (arg == "--out") {
      if (!value(o.outPath) || o.outPath.empty()) return UsageError("--out needs a file");
    } else if (arg == "--poll-only") {
      o.pollOnly = true;
    } else if (arg == "--keys") {
      if (!value(v) || (v != "letter" && v != "position")) return UsageError("--keys needs 'letter' or 'position'");
      o.keys = v == "letter" ? kelmo::KeyMapping::Letter : kelmo::KeyMapping::Position;
    } else if (!arg.starts_with("-") && o.worldPath.empty()) {
      o.worldPath = arg;
    } else if (!arg.starts_with("-")) {
      return UsageError("one world at a time, not also '" + std::string(arg) + "'");
    } else {
      return UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (o.headless && o.scriptPath.empty()) return UsageError("--headless needs --script FILE");
  if (!o.headless && !o.scriptPath.empty()) return UsageError("--script works with --headless only");
  if (o.headless && o.terminal) return UsageError("--headless and --terminal exclude each other");
  if (o.headless && !o.recordPath.empty()) return UsageError("--record works with a window or a terminal only");
  if (o.headless && !o.replayPath.empty())
    return UsageError("--replay plays in a window or a terminal; --headless --script FILE replays without one");
  if (!o.recordPath.empty() && !o.replayPath.empty()) return UsageError("--record and --replay exclude each other");
  if (!o.outPath.empty() && o.watchPath.empty()) return UsageError("--out works with --watch only");
  if (!o.watchPath.empty() && !o.worldPath.empty())
    return UsageError("--watch plays the world it compiles, not also '" + o.worldPath + "'");
  if (!o.watchPath.empty() && (!o.recordPath.empty() || !o.replayPath.empty()))
    return UsageError("--watch excludes --record and --replay");
  if (!o.outPath.empty()) {
    std::error_code outError, sourceError;
    const auto out = std::filesystem::weakly_canonical(o.outPath, outError);
    const auto source = std::filesystem::weakly_canonical(o.watchPath, sourceError);
    if (!outError && !sourceError && out == source)
      return UsageError("--out would overwrite the source " + o.watchPath);
  }
  return -1;
}

// The source watched for --watch: compiled at start and after each save into a world file
// the player reloads, kept in a temporary folder unless --out names the file.
struct Watch {
  kelmo::worldtools::SourceWatch source;
  std::string tempFolder;    // removed at the end; empty with --out
  bool savePending = false;  // a save the script's reload waited for, not compiled yet
  bool deferErrors = false;  // standard error is the terminal played in: errors wait for the end
  std::vector<std::string> deferred;
};

Watch* gWatch = nullptr;  // the watch the reload poll reads, while one runs

// Reports a failed compile on standard error as editors read it; returns the text the
// message row shows.
std::string ReportCompileFailure(Watch& w, const kelmo::worldtools::CompileFailure& failure) {
  const std::string where = w.source.source + (failure.line > 0 ? ":" + std::to_string(failure.line) : "");
  const std::string line = kelmo::worldtools::PrintableText("kelmo: " + where + ": error: " + failure.message);
  if (w.deferErrors) {
    w.deferred.push_back(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return (failure.line > 0 ? "line " + std::to_string(failure.line) + ": " : "") + failure.message;
}

// Why a compiled world cannot be played, and where to learn more.
kelmo::worldtools::CompileFailure RefusedWorld(const Watch& w, int16_t code) {
  return {0, "the player cannot load the compiled world (load result " + std::to_string(code) + "); kelmo-world check " +
                 w.source.source + " says why"};
}

kelmo::ReloadNews PollWatch() {
  Watch& w = *gWatch;
  if (!std::exchange(w.savePending, false) && !kelmo::worldtools::SourceSaved(w.source)) return {};
  kelmo::worldtools::CompileFailure failure;
  if (kelmo::worldtools::CompileWatchedSource(w.source, failure))
    return {kelmo::ReloadNews::Kind::World, w.source.out};
  return {kelmo::ReloadNews::Kind::Failed, ReportCompileFailure(w, failure)};
}

// A save that compiled to a world the loader refuses: the running world stays.
void ReportRefusedWorld(int16_t code) { ReportCompileFailure(*gWatch, RefusedWorld(*gWatch, code)); }

// The script's reload: waits for the next save, which the following poll compiles.
std::string WaitForWatchedSave() {
  if (!kelmo::worldtools::WaitForSave(gWatch->source, 60000))
    return "no save of " + gWatch->source.source + " within 60 seconds";
  gWatch->savePending = true;
  return {};
}

void EndWatch(Watch& w) {
  kelmo::worldtools::CloseSourceWatch(w.source);
  for (const std::string& line : w.deferred) std::fprintf(stderr, "%s\n", line.c_str());
  w.deferred.clear();
  std::error_code ec;
  if (!w.tempFolder.empty()) std::filesystem::remove_all(w.tempFolder, ec);
  kelmo::gReload = {};
  gWatch = nullptr;
}

// Starts watching o.watchPath and compiles it; o then plays the compiled world, with the
// source's folder for the file selector unless --dir names another. False after a
// message when the source cannot be watched or does not compile.
bool StartWatch(Options& o, Watch& w) {
  std::string out = o.outPath;
  const std::filesystem::path source(o.watchPath);
  if (out.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kelmo-watch-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "kelmo: cannot make a temporary folder %s: %s\n", pattern.c_str(), std::strerror(errno));
      return false;
    }
    w.tempFolder = pattern;
    out = pattern + "/" + source.stem().string() + ".zzt";
  }
  std::string error;
  // The watch starts before the first compile, so a save during it is not missed.
  if (!kelmo::worldtools::OpenSourceWatch(w.source, o.watchPath, out, error)) {
    std::fprintf(stderr, "kelmo: %s\n", error.c_str());
    EndWatch(w);
    return false;
  }
  kelmo::worldtools::CompileFailure failure;
  if (!kelmo::worldtools::CompileWatchedSource(w.source, failure)) {
    ReportCompileFailure(w, failure);
    EndWatch(w);
    return false;
  }
  // A world the loader refuses (too many stats or too much text on a board) compiles all
  // the same; at start there is no world to keep, so that ends the run too.
  const int16_t code = kelmo::LoadWorld(out);
  kelmo::gWorld = {};
  if (code != kelmo::kLoadOk) {
    ReportCompileFailure(w, RefusedWorld(w, code));
    EndWatch(w);
    return false;
  }
  o.worldPath = out;
  if (o.folder.empty()) o.folder = source.has_parent_path() ? source.parent_path().string() : ".";
  gWatch = &w;
  kelmo::gReload.Poll = PollWatch;
  kelmo::gReload.Refused = ReportRefusedWorld;
  return true;
}

// Runs the application on `platform` until it ends.
void Run(kelmo::Platform& platform, const Options& o) {
  kelmo::gShell.WorldSearchFolder = o.folder;
  if (o.folder.empty()) {
    const size_t slash = o.worldPath.rfind('/');
    kelmo::gShell.WorldSearchFolder = o.worldPath.empty() ? platform.AppFolder()
                                      : slash == std::string::npos ? std::string(".")
                                      : slash == 0                 ? std::string("/")
                                                                   : o.worldPath.substr(0, slash);
  }
  kelmo::gShell.StartWorldPath = o.worldPath;
  kelmo::gShell.haveSeed = o.haveSeed;
  kelmo::gShell.seed = o.seed;
  kelmo::gInput.keepTaps = !o.pollOnly;
  kelmo::gKeyOptions.mapping = o.keys;
  kelmo::SetPlatform(&platform);
  try {
    kelmo::Form_Load();
  } catch (const kelmo::ApplicationEnded&) {
  }
  kelmo::SetPlatform(nullptr);
}

// Reads the script at `path` through once, so a malformed one is refused before anything
// runs, takes its seed, and rewinds it to be read as it runs. Returns -1 to go on,
// otherwise the exit status.
int OpenScript(const std::string& path, Options& o, std::unique_ptr<std::istream>& script) {
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    std::fprintf(stderr, "kelmo: cannot read script %s\n", path.c_str());
    return kExitUsage;
  }
  const kelmo::ScriptCheck check = kelmo::CheckScript(*in);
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

// The status a scripted run ends with: 1 when one of its outputs could not be written.
int ReportWriteErrors(const kelmo::HeadlessPlatform& platform) {
  for (const std::string& error : platform.WriteErrors()) std::fprintf(stderr, "kelmo: %s\n", error.c_str());
  return platform.WriteErrors().empty() ? kExitOk : kExitFailure;
}

// The recording's world and folder, unless WORLD and --dir name others, with a warning
// when the world given is not the one recorded.
void ChooseReplayWorld(const std::string& recording, Options& o) {
  std::ifstream in(recording, std::ios::binary);
  const kelmo::RecordingHeader header = kelmo::ReadRecordingHeader(in);
  if (o.worldPath.empty()) o.worldPath = header.worldPath;
  if (o.folder.empty()) o.folder = header.folder;
  // Recordings made before taps between steps were kept replay as they were played.
  if (header.recording && !header.keepTaps) o.pollOnly = true;
  if (header.worldSha256.empty() || o.worldPath.empty()) return;
  if (kelmo::FileSha256(o.worldPath) != header.worldSha256)
    std::fprintf(stderr, "kelmo: warning: %s is not the world %s was recorded with; the replay may differ\n",
                 o.worldPath.c_str(), recording.c_str());
}

int RunHeadless(Options o) {
  std::unique_ptr<std::istream> script;
  if (const int status = OpenScript(o.scriptPath, o, script); status >= 0) return status;
  if (o.watchPath.empty()) ChooseReplayWorld(o.scriptPath, o);
  kelmo::HeadlessConfig config;
  config.secondsSinceMidnight = kelmo::LocalSecondsSinceMidnight();
  config.showEveryPress = !o.pollOnly;
  kelmo::HeadlessPlatform platform(config);
  platform.SetScript(std::move(script));
  Watch watch;
  if (!o.watchPath.empty()) {
    if (!StartWatch(o, watch)) return kExitFailure;
    platform.SetReloadWait(WaitForWatchedSave);
  }
  Run(platform, o);
  EndWatch(watch);
  return ReportWriteErrors(platform);
}

// Records the session into `out`, which it closes; returns the errors kept for the end.
std::vector<std::string> RunRecorded(kelmo::Platform& live, Options o, std::FILE* out, bool deferErrors) {
  // The time-of-day seed the session would take, fixed here so the recording can name it.
  if (!o.haveSeed) o.seed = static_cast<double>(static_cast<float>(kelmo::LocalSecondsSinceMidnight()));
  o.haveSeed = true;
  kelmo::RecordingHeader header{o.worldPath, o.worldPath.empty() ? "" : kelmo::FileSha256(o.worldPath), o.seed,
                                o.folder};
  header.keepTaps = !o.pollOnly;
  kelmo::RecordingPlatform recorder(live, out, header, deferErrors);
  Run(recorder, o);
  return recorder.Finish();
}

int RunInteractive(Options o) {
  std::unique_ptr<std::istream> replay;
  if (!o.replayPath.empty()) {
    if (const int status = OpenScript(o.replayPath, o, replay); status >= 0) return status;
    ChooseReplayWorld(o.replayPath, o);
  }
  // Opened before the display, so a recording that cannot be written stops the start.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> record(nullptr, std::fclose);
  if (!o.recordPath.empty()) {
    record.reset(std::fopen(o.recordPath.c_str(), "wb"));
    if (!record) {
      std::fprintf(stderr, "kelmo: cannot write recording %s\n", o.recordPath.c_str());
      return kExitFailure;
    }
  }
  Watch watch;
  if (!o.watchPath.empty() && !StartWatch(o, watch)) return kExitFailure;
  std::unique_ptr<kelmo::Platform> platform;
  std::string error;
  bool deferErrors = false;  // standard error is the terminal played in: errors wait for the end
#ifdef KELMO_WITH_SDL
  if (!o.terminal) {
    platform = kelmo::MakeSdlPlatform(o.windowed, error);
    if (!platform) error += "; ";
  }
#endif
  if (!platform) {
    std::string terminalError;
    platform = kelmo::MakeTerminalPlatform(terminalError);
    if (!platform) {
      std::fprintf(stderr, "kelmo: %s%s\n", error.c_str(), terminalError.c_str());
      EndWatch(watch);
      return kExitFailure;
    }
    deferErrors = isatty(STDERR_FILENO) != 0;
    watch.deferErrors = deferErrors;
  }
  std::vector<std::string> errors;
  int status = kExitOk;
  if (replay) {
    kelmo::HeadlessConfig config;
    config.showEveryPress = !o.pollOnly;
    kelmo::ReplayPlatform player(*platform, config);
    player.SetScript(std::move(replay));
    Run(player, o);
    errors = player.WriteErrors();
    if (!errors.empty()) status = kExitFailure;
  } else if (record) {
    errors = RunRecorded(*platform, o, record.release(), deferErrors);
  } else {
    Run(*platform, o);
  }
  platform.reset();  // the terminal restored before the errors kept for the end are printed
  EndWatch(watch);
  for (const std::string& message : errors) std::fprintf(stderr, "kelmo: %s\n", message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = ParseOptions(argc, argv, options); status >= 0) return status;
  return options.headless ? RunHeadless(options) : RunInteractive(options);
}
