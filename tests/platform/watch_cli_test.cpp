// kelmo --watch: a world source compiled at start and reloaded in place after each save,
// driven by a script whose reload waits for the test to save the source.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/command_run.h"

namespace kelmo {
namespace {

namespace fs = std::filesystem;

// Starts kelmo with arguments, in an environment with the given "NAME=value" settings.
FILE* StartKelmo(const std::string& arguments, const std::string& environment = "") {
  return StartCommand(environment + " " + std::string(KELMO_BUILD_DIR) + "/kelmo " + arguments + " 2>&1 </dev/null");
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The screen the script writes at path, once it is written whole: 25 rows, a blank line,
// 25 rows of attributes.
std::string AwaitScreen(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string screen = ReadText(path);
  while (std::count(screen.begin(), screen.end(), '\n') < 51 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    screen = ReadText(path);
  }
  return screen;
}

void SaveInPlace(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// As many editors save: a new file written beside the old one and renamed over it.
void SaveByRename(const fs::path& path, const std::string& text) {
  const fs::path part = path.string() + ".part";
  SaveInPlace(part, text);
  fs::rename(part, path);
}

// Two boards; the game starts on startBoard, and board 1 shows `word` on its first row.
std::string Source(int startBoard, const std::string& word) {
  return "startboard " + std::to_string(startBoard) +
         "\n"
         "legend @ player white-on-blue\n"
         "board 0 \"Zero\"\n"
         "text 2,2 yellow \"ZERO\"\n"
         "board 1 \"One\"\n"
         "+------------------------------------------------------------+\n"
         "|\n"
         "|  @\n"
         "+------------------------------------------------------------+\n"
         "stat @ cycle 1\n"
         "text 2,1 yellow \"" +
         word + "\"\n";
}

// The 25 text rows of a screen file; row 25 is the message row.
std::string Row(const std::string& screen, int row) {
  size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
  return at == std::string::npos ? "" : screen.substr(at, screen.find('\n', at) - at);
}

class Watch : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("kelmo_watch_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Script(const std::string& name, const std::string& text) {
    SaveInPlace(dir_ / name, text);
    return (dir_ / name).string();
  }

  fs::path dir_;
};

// In a game on board 1: a save by rename shows the new board 1, as loaded, although the
// start board changed; a broken save, and one whose world the loader refuses, show why on
// the message row and on standard error while the old world plays on; a save in place that
// mends it loads again.
TEST_F(Watch, ReloadsEachSaveInPlace) {
  const fs::path source = dir_ / "room.kwt";
  SaveInPlace(source, Source(1, "HELLO"));
  const std::string s = (dir_ / "screen").string();
  // Play, step right, then a screen before each reload and after the last.
  std::string steps = "wait 300\ntap P\nwait 300\ndown Right\nwait 100\nup Right\nwait 300\n";
  for (const char* n : {"1", "2", "3", "4"}) steps += "screen " + s + n + "\nreload\nwait 300\n";
  const std::string script = Script("script.txt", steps + "screen " + s + "5\n");
  FILE* kelmo = StartKelmo("--headless --seed 3 --watch " + source.string() + " --script " + script,
                           "TMPDIR=" + (dir_ / "tmp").string());
  const std::string first = AwaitScreen(s + "1");
  EXPECT_NE(Row(first, 1).find("HELLO"), std::string::npos) << first;

  SaveByRename(source, Source(0, "AGAIN"));
  const std::string second = AwaitScreen(s + "2");
  EXPECT_NE(Row(second, 1).find("AGAIN"), std::string::npos) << second;
  EXPECT_EQ(second.find("ZERO"), std::string::npos) << second;
  // The game restarts on the board as loaded: the player stands where the source puts it.
  EXPECT_EQ(Row(first, 2).find("\u263b"), 3u) << first;
  EXPECT_EQ(Row(second, 2).find("\u263b"), 2u) << second;

  SaveInPlace(source, Source(0, "BROKEN") + "stat @ cycle x\n");
  const std::string third = AwaitScreen(s + "3");
  EXPECT_NE(Row(third, 1).find("AGAIN"), std::string::npos) << third;
  EXPECT_NE(Row(third, 25).find("line 12: bad number for cycle: 'x'"), std::string::npos) << third;

  std::string crowded = Source(0, "CROWDED");  // compiles, but no board holds 300 stats
  for (int i = 0; i < 300; ++i) crowded += "stat 5,2\n";
  SaveInPlace(source, crowded);
  const std::string fourth = AwaitScreen(s + "4");
  EXPECT_NE(Row(fourth, 1).find("AGAIN"), std::string::npos) << fourth;
  EXPECT_NE(Row(fourth, 25).find("The new world cannot be loaded"), std::string::npos) << fourth;

  SaveInPlace(source, Source(0, "FIXED"));
  const std::string fifth = AwaitScreen(s + "5");
  EXPECT_NE(Row(fifth, 1).find("FIXED"), std::string::npos) << fifth;

  const CommandOutcome o = FinishCommand(kelmo);
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find(source.string() + ":12:14: error: bad number for cycle: 'x'"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find(source.string() + ": error: the player cannot load the compiled world"), std::string::npos)
      << o.output;
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the temporary world is left behind";
}

// A room with a gem below the player's path and an object whose program is `program`.
std::string Room(const std::string& word, const std::string& program) {
  return "startboard 1\n"
         "legend @ player white-on-blue\n"
         "legend * gem lightcyan\n"
         "legend O object yellow\n"
         "board 0 \"Title\"\n"
         "board 1 \"Room\"\n"
         "text 2,1 yellow \"" + word + "\"\n"
         "|\n"
         "|  @    O\n"
         "|   *\n"
         "stat @ cycle 1\n"
         "stat O cycle 1\n"
         "program\n"
         "@guard\n" + program +
         "end\n";
}

// The line of a screen's sidebar that holds `label`, blanks trimmed.
std::string SidebarLine(const std::string& screen, const std::string& label) {
  for (int row = 1; row <= 25; ++row) {
    const std::string line = Row(screen, row);
    const size_t at = line.find(label);
    if (at != std::string::npos) return line.substr(at, line.find_last_not_of(' ') + 1 - at);
  }
  return "";
}

// --start begins a game on board 1; with --keep-place a reload keeps the player's cell
// and counters; each save's findings and the errors objects show in play reach standard
// error with their source lines; a save that does not compile keeps its error on the
// message row, with the note that the old world runs, long after a flash would be gone.
TEST_F(Watch, KeepsThePlaceChecksEachSaveAndKeepsTheErrorShown) {
  const fs::path source = dir_ / "room.kwt";
  SaveInPlace(source, Room("HELLO", "#end\n"));
  const std::string s = (dir_ / "screen").string();
  const std::string script =
      Script("script.txt", "wait 300\nstep Down\nstep Right\nstep Right\nwait 100\nscreen " + s + "1\nreload\n" +
                               "wait 300\nscreen " + s + "2\nreload\nwait 6000\nscreen " + s + "3\n");
  FILE* kelmo = StartKelmo("--headless --keep-place --start 1 --watch " + source.string() + " --script " + script,
                           "TMPDIR=" + (dir_ / "tmp").string());
  const std::string first = AwaitScreen(s + "1");
  EXPECT_EQ(Row(first, 3).find("\u263b"), 4u) << first;
  EXPECT_EQ(SidebarLine(first, "Gems:"), "Gems: 1") << first;

  SaveByRename(source, Room("AGAIN", "#cycle 600\n/north\n"));
  const std::string second = AwaitScreen(s + "2");
  EXPECT_NE(Row(second, 1).find("AGAIN"), std::string::npos) << second;
  EXPECT_EQ(Row(second, 3).substr(0, 9), "   \u2666\u263b") << second;  // beside the new gem, not back at 3,2
  EXPECT_EQ(SidebarLine(second, "Gems:"), "Gems: 1") << second;

  SaveInPlace(source, Room("BROKEN", "#end\n") + "stat @ cycle x\n");
  const std::string third = AwaitScreen(s + "3");
  EXPECT_NE(Row(third, 1).find("AGAIN"), std::string::npos) << third;
  EXPECT_NE(Row(third, 25).find("line 17: bad number for cycle: 'x' (old world running)"), std::string::npos) << third;

  const CommandOutcome o = FinishCommand(kelmo);
  EXPECT_EQ(o.status, 0) << o.output;
  const std::string f = "kelmo: " + source.string();
  for (const std::string& line :
       {f + ":15:8: error: #cycle needs a number from 1 to 255; the object shows \"Error: #cycle needs argument\"\n",
        f + ":16:1: warning: \"/north\" moves north one step and then shows \"orth\" as text; write /n\n",
        f + ":15:1: error: object @guard at 8,2 shows \"Error: #cycle needs argument\"\n"}) {
    EXPECT_NE(o.output.find(line), std::string::npos) << line << o.output;
  }
}

// On the title screen the board browsed to stays while the new world has it; else the
// title shows the world's first board.
TEST_F(Watch, TheTitleScreenKeepsTheBoardShown) {
  const fs::path source = dir_ / "room.kwt";
  SaveInPlace(source, Source(0, "HELLO"));
  const std::string s = (dir_ / "screen").string();
  const std::string script = Script("script.txt", "wait 300\ntap Up\nwait 300\nscreen " + s + "1\nreload\nwait 300\n" +
                                                      "screen " + s + "2\nreload\nwait 300\nscreen " + s + "3\n");
  FILE* kelmo = StartKelmo("--headless --watch " + source.string() + " --script " + script,
                           "TMPDIR=" + (dir_ / "tmp").string());
  EXPECT_NE(Row(AwaitScreen(s + "1"), 1).find("HELLO"), std::string::npos);
  SaveByRename(source, Source(0, "AGAIN"));
  EXPECT_NE(Row(AwaitScreen(s + "2"), 1).find("AGAIN"), std::string::npos);
  SaveByRename(source, "board 0 \"Zero\"\ntext 2,2 yellow \"ZERO\"\n");
  EXPECT_NE(Row(AwaitScreen(s + "3"), 2).find("ZERO"), std::string::npos);
  const CommandOutcome o = FinishCommand(kelmo);
  EXPECT_EQ(o.status, 0) << o.output;
}

// The watch's own refusals, and a source that does not compile at start: its error as
// editors read it (without the source's control characters), and nothing played.
TEST_F(Watch, RefusesWhatItCannotWatch) {
  const fs::path source = dir_ / "room.kwt";
  SaveInPlace(source, Source(0, "HELLO"));
  const fs::path broken = dir_ / "broken.kwt";
  SaveInPlace(broken, "startboard 0\nboard 0 \"A\"\nstat @ cycle 1\n");
  const fs::path escape = dir_ / "escape.kwt";
  SaveInPlace(escape, "board 0\n|\x1b[31mQ\n");
  const fs::path crowded = dir_ / "crowded.kwt";  // compiles, but no board holds 300 stats
  std::string stats = "board 0\n";
  for (int i = 0; i < 300; ++i) stats += "stat 1,1\n";
  SaveInPlace(crowded, stats);
  const std::string script = Script("script.txt", "wait 100\n");
  const std::string reload = Script("reload.txt", "wait 100\nreload\n");
  const std::string s = source.string();
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      // The rules between --watch and the other options are the parser's (options_test.cpp);
      // one stands for them here.
      {"--headless --script " + script + " --watch " + s + " --out " + s, 2, "--out would overwrite the source"},
      {"--headless --script " + script + " --watch " + broken.string(), 1, broken.string() + ":3:6: error: "},
      {"--headless --script " + script + " --watch " + (dir_ / "none.kwt").string(), 1, "none.kwt: error: "},
      {"--headless --script " + reload, 1, "line 2: reload needs a watched world source (--watch)"},
      {"--headless --script " + script + " --watch " + escape.string(), 1, "picture character '\\x1B' has no legend"},
      {"--headless --script " + script + " --watch " + crowded.string(), 1, "cannot load the compiled world"},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = FinishCommand(StartKelmo(c.arguments));
    EXPECT_EQ(o.status, c.status) << c.arguments << ": " << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << c.arguments << ": " << o.output;
    EXPECT_EQ(o.output.find('\x1b'), std::string::npos) << c.arguments << ": a control character reached the output";
  }
}

// --out keeps the compiled world where it names.
TEST_F(Watch, OutNamesTheCompiledWorld) {
  const fs::path source = dir_ / "room.kwt";
  SaveInPlace(source, Source(0, "HELLO"));
  const fs::path out = dir_ / "room.zzt";
  const std::string script = Script("script.txt", "wait 100\n");
  const CommandOutcome o = FinishCommand(
      StartKelmo("--headless --script " + script + " --watch " + source.string() + " --out " + out.string()));
  EXPECT_EQ(o.status, 0) << o.output;
  EXPECT_GT(fs::file_size(out), 512u);
}

}  // namespace
}  // namespace kelmo
