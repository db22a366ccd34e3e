// The kelmo program's command line: options, exit statuses, script errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/options.h"
#include "capture/sha256.h"
#include "platform/headless/script.h"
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

// The program's --help names every option of the options table (and its other spelling)
// and every command of the script table with its argument.
TEST(Cli, HelpDocumentsEveryOptionAndScriptCommand) {
  const CommandOutcome o = RunKelmo("--help");
  EXPECT_EQ(o.status, 0);
  for (const OptionEntry& entry : OptionTable()) {
    EXPECT_NE(o.output.find(std::string(entry.name)), std::string::npos) << entry.name;
    if (!entry.alias.empty()) {
      EXPECT_NE(o.output.find(std::string(entry.alias)), std::string::npos) << entry.alias;
    }
  }
  for (const ScriptCommandEntry& command : ScriptCommandTable()) {
    const std::string written =
        command.argument.empty() ? std::string(command.name) : std::string(command.name) + " " + std::string(command.argument);
    EXPECT_NE(o.output.find(written), std::string::npos) << written;
  }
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

// What a wrong command line, a script or recording the program cannot use, or a picture it
// cannot write ends with: status 2 for a usage error (the parser's rules have their own
// table in options_test.cpp; one stands for them here), 1 for a file or folder that
// fails; the message, with the argument it quotes made harmless for a terminal.
TEST(Cli, ErrorsEndWithTheirStatusAndMessage) {
  const std::string bad = WriteScript("kelmo_bad.txt", "wait 10\n# fine\ntap NoSuchKey\nwait 10\n");
  const std::string fine = WriteScript("kelmo_fine.txt", "wait 10\n");
  const std::string malformed =
      WriteScript("kelmo_bad_recording.txt", "# A Kelmo session\nseed 5\nwait 10\ndown Up\nwait x\n");
  const std::string lateSeed = WriteScript("kelmo_late_seed.txt", "wait 10\nseed 5\n");
  const std::string gif = WriteScript("kelmo_gif.txt", "wait 10\ngif /nonexistent/a.gif 100\nwait 200\n");
  const std::string png = WriteScript("kelmo_png.txt", "wait 10\npng /nonexistent/a.png\n");
  const std::string seedNeedsANumber = "--seed needs a number, not";
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      // Usage errors.
      {"--headless --script " + bad, 2, "line 3: unknown key \"NoSuchKey\""},
      {"--headless --script /nonexistent/script.txt", 2, "cannot read /nonexistent/script.txt: No such file or directory"},
      {"--headless --script /", 2, "cannot read /: it is a folder, not a file"},
      {"--headless --script /dev/zero", 2, "cannot read /dev/zero: it is a device, not a file"},
      {"--headless", 2, "--headless needs --script"},
      {"--seed x --headless --script " + bad, 2, "--seed needs a number"},
      {"--dir", 2, "--dir needs a folder"},
      {"--fullscreen", 2, "unknown option '--fullscreen'"},
      {"'--\x1b[2J'", 2, "unknown option '--?[2J'"},
      {"a.zzt b.zzt", 2, "one world at a time, not also 'b.zzt'"},
      {"--start x a.zzt", 2, "--start needs a board 0..255, or BOARD,X,Y with X 1..60 and Y 1..25, not 'x'"},
      {"--start 1,2 a.zzt", 2, "--start needs a board"},
      {"--start 1,61,2 a.zzt", 2, "--start needs a board"},
      {"--start 256 a.zzt", 2, "--start needs a board"},
      // --seed takes the decimal numbers a recording can write and its replay read back.
      {"--headless --script " + fine + " --seed nan", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed inf", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed -inf", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed 0x10", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed 1e999", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed +3", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed ' 3'", 2, seedNeedsANumber},
      {"--headless --script " + fine + " --seed -2.5e3", 0, ""},
      // A malformed recording, or one that cannot be written, is refused before any display
      // or terminal is opened; a picture that cannot be written ends the run with status 1.
      {"--replay " + malformed, 2, "line 5:"},
      {"--terminal --replay " + malformed, 2, "line 5:"},
      {"--headless --script " + malformed, 2, "line 5:"},
      {"--replay " + lateSeed, 2, "line 2:"},
      {"--replay /nonexistent/recording.txt", 2, "cannot read /nonexistent/recording.txt: No such file"},
      {"--replay /", 2, "cannot read /: it is a folder, not a file"},
      {"--record /nonexistent/recording.txt", 1, "cannot write /nonexistent/recording.txt: No such file"},
      {"--headless --script " + gif, 1, "cannot write /nonexistent/a.gif"},
      {"--headless --script " + png, 1, "/nonexistent/a.png"},
      // A --dir folder that cannot be listed stops the start, before any display opens.
      {"--headless --script " + fine + " --dir /nonexistent", 1, "kelmo: cannot read the folder "},
      {"--headless --script " + fine + " --dir " + fine, 1, "kelmo: cannot read the folder "},
      {"--dir /nonexistent", 1, "kelmo: cannot read the folder "},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunKelmo(c.arguments);
    EXPECT_EQ(o.status, c.status) << c.arguments << ": " << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.arguments << ": " << o.output;
    EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << c.arguments << ": a control character reached the output";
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

// A world that is no file within a world's size is refused at once, with the reason on
// standard error (the title screen shows its code); the recording's SHA-256 reads no more
// than the loader would. A font that cannot serve stops the start before any window.
TEST(Cli, WorldsAndFontsThatCannotServeSayWhyAtOnce) {
  const std::string dir = Scratch() + "/kelmo_no_files";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/folder.zzt");
  const std::string fifo = dir + "/fifo.zzt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = dir + "/sparse.zzt";
  std::ofstream(sparse).close();
  std::filesystem::resize_file(sparse, uint64_t{2} << 30);
  const std::string script = WriteScript("kelmo_no_files.txt", "# sha256: 00\nwait 300\n");
  const struct {
    std::string world;
    std::string message;
  } cases[] = {
      {"/dev/zero", "kelmo: cannot read /dev/zero: it is a device, not a file"},
      {fifo, "kelmo: cannot read " + fifo + ": it is a pipe, not a file"},
      {dir + "/folder.zzt", "kelmo: cannot read " + dir + "/folder.zzt: it is a folder, not a file"},
      {sparse, "kelmo: " + sparse + " is larger than 8389376 bytes, more than a world file can be"},
      {dir + "/missing.zzt", "kelmo: cannot read " + dir + "/missing.zzt: No such file or directory"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunKelmo("--headless --script " + script + " " + c.world);
    EXPECT_EQ(o.status, 0) << c.world << ": " << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.world << ": " << o.output;
  }

  // The program beside a font file that is missing, empty, cut short or random.
  const std::string program = dir + "/kelmo";
  std::filesystem::copy_file(std::string(KELMO_BUILD_DIR) + "/kelmo", program);
  std::ifstream fontIn(std::string(KELMO_BUILD_DIR) + "/MODE437.cpi", std::ios::binary);
  const std::string font((std::istreambuf_iterator<char>(fontIn)), {});
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } fonts[] = {
      {"missing", "", "MODE437.cpi: No such file or directory"},
      {"empty", "", "is cut short or damaged"},
      {"cut", font.substr(0, font.size() / 2), "damaged"},
      {"random", std::string(3000, '\x9c'), "is damaged: it does not decode"},
  };
  for (const auto& f : fonts) {
    std::filesystem::remove(dir + "/MODE437.cpi");
    if (std::string(f.name) != "missing") std::ofstream(dir + "/MODE437.cpi", std::ios::binary) << f.bytes;
    const CommandOutcome o = RunCommand(program + " --headless --script " + script + " 2>&1");
    EXPECT_EQ(o.status, 1) << f.name << ": " << o.output;
    EXPECT_NE(o.output.find("kelmo: cannot start: "), std::string::npos) << f.name << ": " << o.output;
    EXPECT_NE(o.output.find(f.message), std::string::npos) << f.name << ": " << o.output;
  }
  std::filesystem::remove_all(dir);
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

// --start begins a game at once on a board, the player on the cell named; each step holds
// an arrow for exactly one move. A board the world lacks or a cell that is not empty is a
// wrong command line.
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
  for (const auto& [start, message] : {std::pair<std::string, std::string>{"2", "--start 2: the world has boards 0..1\n"},
                                       {"1,8,2", "--start 1,8,2: cell 8,2 of board 1 holds solid; the player starts "
                                                 "on an empty cell (X 1..60, Y 1..25)\n"}}) {
    const CommandOutcome o = RunKelmo("--headless --start " + start + " --script " + script + " " + world);
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_EQ(o.output, "kelmo: " + message) << start;
  }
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

}  // namespace
}  // namespace kelmo
