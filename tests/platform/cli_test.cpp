// The kelmo program's command line: options, exit statuses, script errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "capture/sha256.h"
#include "support/command_run.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

CommandOutcome RunKelmo(const std::string& arguments) {
  return RunCommand(std::string(KELMO_BUILD_DIR) + "/kelmo " + arguments + " 2>&1 </dev/null");
}

// The folder of this file's scripts, worlds and screens, removed when the tests end.
const std::string& Scratch() {
  static const worldtools::ScratchFolder folder;
  return folder.path();
}

std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = Scratch() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

TEST(Cli, HelpDocumentsEveryOption) {
  const CommandOutcome o = RunKelmo("--help");
  EXPECT_EQ(o.status, 0);
  for (const char* option :
       {"--headless", "--seed", "--dir", "--script", "--windowed", "--terminal", "--watch", "--out", "--record", "--replay", "--help"})
    EXPECT_NE(o.output.find(option), std::string::npos) << option;
  for (const char* command : {"seed N", "wait MS", "skip MS", "down KEY", "tap KEY", "click", "screen PATH", "png PATH",
                              "gif PATH MS"})
    EXPECT_NE(o.output.find(command), std::string::npos) << command;
}

// The version comes from the build's project version; --help names it on its first line.
TEST(Cli, VersionIsTheProjectVersion) {
  const CommandOutcome version = RunKelmo("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "kelmo " KELMO_VERSION "\n");
  const CommandOutcome help = RunKelmo("--help");
  EXPECT_EQ(help.output.substr(0, help.output.find('\n') + 1), version.output);
  EXPECT_NE(help.output.find("--version"), std::string::npos);
}

TEST(Cli, UsageErrorsExitTwo) {
  const std::string bad = WriteScript("kelmo_bad.txt", "wait 10\n# fine\ntap NoSuchKey\nwait 10\n");
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--headless --script " + bad, "line 3: unknown key \"NoSuchKey\""},
      {"--headless --script /nonexistent/script.txt", "cannot read /nonexistent/script.txt: No such file or directory"},
      {"--headless --script /", "cannot read /: it is a folder, not a file"},
      {"--headless --script /dev/zero", "cannot read /dev/zero: it is a device, not a file"},
      {"--headless", "--headless needs --script"},
      {"--seed x --headless --script " + bad, "--seed needs a number"},
      {"--dir", "--dir needs a folder"},
      {"--fullscreen", "unknown option '--fullscreen'"},
      {"a.zzt b.zzt", "one world at a time, not also 'b.zzt'"},
      {"--start x a.zzt", "--start needs a board 0..255, or BOARD,X,Y with X 1..60 and Y 1..25, not 'x'"},
      {"--start 1,2 a.zzt", "--start needs a board"},
      {"--start 1,61,2 a.zzt", "--start needs a board"},
      {"--start 256 a.zzt", "--start needs a board"},
      {"--keep-place a.zzt", "--keep-place works with --watch only"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunKelmo(c.arguments);
    EXPECT_EQ(o.status, 2) << c.arguments;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.arguments << ": " << o.output;
  }
}

// A malformed recording, or one that cannot be written, is refused before any display or
// terminal is opened; a picture that cannot be written ends the run with status 1.
TEST(Cli, BadRecordingsAndUnwritablePicturesAreRefused) {
  const std::string malformed =
      WriteScript("kelmo_bad_recording.txt", "# A Kelmo session\nseed 5\nwait 10\ndown Up\nwait x\n");
  const std::string lateSeed = WriteScript("kelmo_late_seed.txt", "wait 10\nseed 5\n");
  const std::string gif = WriteScript("kelmo_gif.txt", "wait 10\ngif /nonexistent/a.gif 100\nwait 200\n");
  const std::string png = WriteScript("kelmo_png.txt", "wait 10\npng /nonexistent/a.png\n");
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"--replay " + malformed, 2, "line 5:"},
      {"--terminal --replay " + malformed, 2, "line 5:"},
      {"--headless --script " + malformed, 2, "line 5:"},
      {"--replay " + lateSeed, 2, "line 2:"},
      {"--replay /nonexistent/recording.txt", 2, "cannot read /nonexistent/recording.txt: No such file"},
      {"--replay /", 2, "cannot read /: it is a folder, not a file"},
      {"--record /nonexistent/recording.txt", 1, "cannot write /nonexistent/recording.txt: No such file"},
      {"--headless --script " + gif, 1, "cannot write /nonexistent/a.gif"},
      {"--headless --script " + png, 1, "/nonexistent/a.png"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunKelmo(c.arguments);
    EXPECT_EQ(o.status, c.status) << c.arguments << ": " << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.arguments << ": " << o.output;
  }
}

// A script is read once, so it may come from a pipe; a recording cut off in its last line
// (the player killed while writing it) plays up to it; and no output may overwrite an input.
TEST(Cli, ScriptsFromPipesCutRecordingsAndOutputsOverInputs) {
  const std::string demo = std::string(KELMO_BUILD_DIR) + "/demo.zzt";
  const std::string png = testing::TempDir() + std::to_string(getpid()) + "_piped.png";
  const std::string cut = WriteScript("kelmo_cut.txt", "# A Kelmo session: cut\nseed 5\nwait 100\npng " + png + "\nwait 1\nski");
  const std::string overWorld = WriteScript("kelmo_over.txt", "wait 10\npng " + demo + "\n");
  const struct {
    std::string command;
    int status;
    std::string message;
  } cases[] = {
      {"printf 'wait 300\\npng " + png + "\\n' | " KELMO_BUILD_DIR "/kelmo --headless --script - " + demo, 0, ""},
      {"printf 'wait 300\\npng " + png + "\\n' | " KELMO_BUILD_DIR "/kelmo --headless --script /dev/stdin " + demo, 0, ""},
      {KELMO_BUILD_DIR "/kelmo --headless --script " + cut + " " + demo, 0,
       "kelmo: warning: " + cut + ": line 6: unknown command \"ski\", the last line, is cut off; replaying up to it"},
      {KELMO_BUILD_DIR "/kelmo --record " + demo + " " + demo, 2,
       "kelmo: --record would overwrite the world " + demo + "; nothing written"},
      {KELMO_BUILD_DIR "/kelmo --headless --script " + overWorld + " " + demo, 2,
       "kelmo: " + overWorld + ": line 2: would overwrite the world " + demo + "; nothing written"},
  };
  for (const auto& c : cases) {
    std::remove(png.c_str());
    const CommandOutcome o = RunCommand(c.command + " 2>&1");
    EXPECT_EQ(o.status, c.status) << c.command << ": " << o.output;
    EXPECT_EQ(o.output, c.message.empty() ? "" : c.message + "\n") << c.command;
    if (c.status == 0) {
      EXPECT_EQ(access(png.c_str(), R_OK), 0) << c.command;
    }
  }
  EXPECT_EQ(FileSha256(demo).size(), 64u);
}

// A recording names its world: a headless run without WORLD plays that one, and warns when
// its contents are not the recorded ones.
TEST(Cli, HeadlessRecordingPlaysTheWorldItNames) {
  const std::string demo = std::string(KELMO_BUILD_DIR) + "/demo.zzt";
  const std::string screen = Scratch() + "/kelmo_cli_recorded.txt";
  for (const bool sameWorld : {true, false}) {
    const std::string hash = "# sha256: " + (sameWorld ? FileSha256(demo) : std::string(64, '0')) + "\n";
    const std::string recording = WriteScript("kelmo_recording.txt", "# world: " + demo + "\n" + hash +
                                                                           "seed 1\nwait 300\nscreen " + screen + "\n");
    const CommandOutcome o = RunKelmo("--headless --script " + recording);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(o.output.find("warning:") != std::string::npos, !sameWorld) << o.output;
    std::ifstream in(screen);
    const std::string title((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(title.find("Press P to play the demo"), std::string::npos) << title;
  }
}

TEST(Cli, HeadlessRunEndsWithTheScript) {
  const std::string screen = Scratch() + "/kelmo_cli_screen.txt";
  const std::string script = WriteScript("kelmo_ok.txt", "wait 300\nscreen " + screen + "\nwait 10\n");
  const CommandOutcome o = RunKelmo("--headless --seed 7 --dir " + Scratch() + " --script " + script);
  EXPECT_EQ(o.status, 0) << o.output;
  std::ifstream in(screen);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) ++lines;
  EXPECT_EQ(lines, 51);
}

// A world named on the command line is loaded before the title screen first shows, and
// its folder is the one the selector lists; a world that cannot be loaded shows its code.
TEST(Cli, AWorldOnTheCommandLineIsLoadedAtStart) {
  const std::string screen = Scratch() + "/kelmo_cli_world.txt";
  const std::string script = WriteScript("kelmo_world.txt", "wait 300\nscreen " + screen + "\ntap W\nwait 100\nscreen " +
                                                                 screen + ".selector\n");
  const struct {
    std::string world;
    const char* shown;     // on the title screen: the title board's text, or the result code
    const char* selector;  // a name the selector lists
  } cases[] = {
      {std::string(KELMO_BUILD_DIR) + "/demo.zzt", "Press P to play the demo", "demo.zzt"},
      {std::string(KELMO_BUILD_DIR) + "/no-such-world.zzt", "-2  ", "demo.zzt"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunKelmo("--headless --seed 1 --script " + script + " " + c.world);
    EXPECT_EQ(o.status, 0) << o.output;
    std::ifstream in(screen);
    const std::string title((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(title.find(c.shown), std::string::npos) << title;
    std::ifstream selector(screen + ".selector");
    const std::string listed((std::istreambuf_iterator<char>(selector)), std::istreambuf_iterator<char>());
    EXPECT_NE(listed.find(c.selector), std::string::npos) << listed;
  }
}

// --start begins a game at once on a board, the player on the cell named when it is empty;
// each step holds an arrow for exactly one move.
TEST(Cli, StartPlaysABoardAtOnceAndStepMovesOneCell) {
  const std::string dir = Scratch() + "/kelmo_start";
  const std::string source = WriteScript("kelmo_start.kwt", "legend @ player white-on-blue\nlegend # solid\n"
                                                            "board 0 \"Title\"\nboard 1 \"Far\"\n|\n|  @    #\n"
                                                            "stat @ cycle 1\n");
  const std::string world = source + ".zzt";
  ASSERT_EQ(RunCommand(std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world compile " + source + " " + world).status, 0);
  const std::string screen = dir + "_screen.txt";
  const std::string script =
      WriteScript("kelmo_start.txt", "wait 300\nstep Right\nstep Right\nstep Down\nscreen " + screen + "\n");
  const struct {
    std::string start;
    int row;
    size_t column;  // from 0, of the player on that row
  } cases[] = {
      {"1", 3, 4},        // from 3,2 as the board has it: right, right, down
      {"1,10,3", 4, 11},  // from the cell named
      {"1,8,2", 3, 4},    // a wall there: from 3,2
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunKelmo("--headless --start " + c.start + " --script " + script + " " + world);
    EXPECT_EQ(o.status, 0) << o.output;
    std::ifstream in(screen);
    std::string line;
    for (int row = 1; row <= c.row - 1 && std::getline(in, line); ++row) {
    }
    std::getline(in, line);
    EXPECT_EQ(line.find("\u263b"), c.column) << c.start << ": " << line;
  }
}

// --seed takes the decimal numbers a recording can write and its replay read back; anything
// else is a wrong command line.
TEST(Cli, SeedIsADecimalNumber) {
  const std::string script = WriteScript("kelmo_seed.txt", "wait 10\n");
  for (const char* seed : {"nan", "inf", "-inf", "0x10", "1e999", "+3", "' 3'"}) {
    const CommandOutcome o = RunKelmo("--headless --script " + script + " --seed " + seed);
    EXPECT_EQ(o.status, 2) << seed << ": " << o.output;
    EXPECT_NE(o.output.find("--seed needs a number, not"), std::string::npos) << seed << ": " << o.output;
  }
  EXPECT_EQ(RunKelmo("--headless --script " + script + " --seed -2.5e3").status, 0);
}

// The world a recording names reaches standard error with its control characters made
// harmless, and a world that cannot be read is reported as such.
TEST(Cli, ReplayWarningsNameTheWorldPrintably) {
  const std::string odd = Scratch() + "/kelmo_\x1b[2J.zzt";
  std::ofstream(odd) << "not the recorded world";
  const struct {
    std::string world;
    std::string message;
  } cases[] = {
      {odd, "is not the world"},
      {"/nonexistent/\x1b]0;title\x07world.zzt", "cannot read the world /nonexistent/?]0;title?world.zzt"},
  };
  for (const auto& c : cases) {
    const std::string recording = WriteScript(
        "kelmo_odd_recording.txt", "# world: " + c.world + "\n# sha256: " + std::string(64, '0') + "\nseed 1\nwait 10\n");
    const CommandOutcome o = RunKelmo("--headless --script " + recording);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << o.output;
  }
  std::remove(odd.c_str());
}

// An argument a usage error quotes reaches standard error with its control characters
// made harmless.
TEST(Cli, UsageErrorsQuoteArgumentsPrintably) {
  const CommandOutcome o = RunKelmo("'--\x1b[2J'");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("unknown option '--?[2J'"), std::string::npos) << o.output;
}

// A --dir folder that cannot be listed stops the start, before any display opens.
TEST(Cli, DirMustBeAReadableFolder) {
  const std::string script = WriteScript("kelmo_dir.txt", "wait 10\n");
  for (const std::string& arguments : {"--headless --script " + script + " --dir /nonexistent",
                                       "--headless --script " + script + " --dir " + script, std::string("--dir /nonexistent")}) {
    const CommandOutcome o = RunKelmo(arguments);
    EXPECT_EQ(o.status, 1) << arguments << ": " << o.output;
    EXPECT_NE(o.output.find("kelmo: cannot read the folder "), std::string::npos) << arguments << ": " << o.output;
  }
}

}  // namespace
}  // namespace kelmo
