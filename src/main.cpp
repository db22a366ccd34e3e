// The kelmo program: parses the command line, picks a backend and runs the application.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/recorder.h"
#include "platform/replay.h"
#include "platform/sha256.h"
#include "platform/terminal/terminal_platform.h"
#include "shell/shell.h"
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
    "                   KEY: Escape, Enter, Space, LShift, RShift, Up, Down, Left, Right,\n"
    "                   F1..F12, A..Z, 0..9, or a DirectInput key code of two or more digits\n"
    "                   (01 is Escape). The run ends with status 0 when the script ends.\n"
    "  --record FILE    write the session, played in a window or a terminal, to FILE as a\n"
    "                   script that --headless --script FILE or --replay FILE plays back\n"
    "                   exactly (with the same world and the seed it names)\n"
    "  --replay FILE    play a recording back in a window or a terminal at the speed it was\n"
    "                   played, with the WORLD given or else the one it names; Escape stops it\n"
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
  return -1;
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
  kelmo::SetPlatform(&platform);
  try {
    kelmo::Form_Load();
  } catch (const kelmo::ApplicationEnded&) {
  }
  kelmo::SetPlatform(nullptr);
}

// Reads the script at `path` through once, so a malformed one is refused before anything
// runs, takes its seed, and opens it again to be read as it runs. Returns -1 to go on,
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
  in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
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

int RunHeadless(Options o) {
  std::unique_ptr<std::istream> script;
  if (const int status = OpenScript(o.scriptPath, o, script); status >= 0) return status;
  kelmo::HeadlessConfig config;
  config.secondsSinceMidnight = kelmo::LocalSecondsSinceMidnight();
  kelmo::HeadlessPlatform platform(config);
  platform.SetScript(std::move(script));
  Run(platform, o);
  return ReportWriteErrors(platform);
}

// The recording's world, unless WORLD names another, with a warning when the world given
// is not the one recorded.
void ChooseReplayWorld(Options& o) {
  std::ifstream in(o.replayPath, std::ios::binary);
  const kelmo::RecordingHeader header = kelmo::ReadRecordingHeader(in);
  if (o.worldPath.empty()) o.worldPath = header.worldPath;
  if (header.worldSha256.empty() || o.worldPath.empty()) return;
  if (kelmo::FileSha256(o.worldPath) != header.worldSha256)
    std::fprintf(stderr, "kelmo: warning: %s is not the world %s was recorded with; the replay may differ\n",
                 o.worldPath.c_str(), o.replayPath.c_str());
}

int RunRecorded(kelmo::Platform& live, Options o) {
  std::FILE* out = std::fopen(o.recordPath.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "kelmo: cannot write recording %s\n", o.recordPath.c_str());
    return kExitFailure;
  }
  // The time-of-day seed the session would take, fixed here so the recording can name it.
  if (!o.haveSeed) o.seed = static_cast<double>(static_cast<float>(kelmo::LocalSecondsSinceMidnight()));
  o.haveSeed = true;
  kelmo::RecordingHeader header{o.worldPath, o.worldPath.empty() ? "" : kelmo::FileSha256(o.worldPath), o.seed};
  kelmo::RecordingPlatform recorder(live, out, header);
  Run(recorder, o);
  return kExitOk;
}

int RunInteractive(Options o) {
  std::unique_ptr<std::istream> replay;
  if (!o.replayPath.empty()) {
    if (const int status = OpenScript(o.replayPath, o, replay); status >= 0) return status;
    ChooseReplayWorld(o);
  }
  std::unique_ptr<kelmo::Platform> platform;
  std::string error;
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
      return kExitFailure;
    }
  }
  if (replay) {
    kelmo::ReplayPlatform player(*platform, kelmo::HeadlessConfig{});
    player.SetScript(std::move(replay));
    Run(player, o);
    return ReportWriteErrors(player);
  }
  if (!o.recordPath.empty()) return RunRecorded(*platform, o);
  Run(*platform, o);
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = ParseOptions(argc, argv, options); status >= 0) return status;
  return options.headless ? RunHeadless(options) : RunInteractive(options);
}
