/*
 * Checks the automation script reader on text alone, without running any script. Key names are
 * looked up directly, and whole scripts go through ParseScript, whose result holds either a list
 * of commands or an error that starts with the line number. Tables pair each input with the exact
 * commands or message expected, so a change of wording in a message must be made here too. The
 * last test reads the documentation files and compares them with the table of commands.
 */
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/documentation.h"

namespace kelmo {
namespace {

// A single digit names the key that types it, while a longer number is the key code itself: "1"
// gives 2, but "01" gives 1 and "205" gives 205. Codes stop at 255, and a letter may be in either
// case. Anything else, the empty name included, gives -1.
TEST(Script, KeyNames) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"Escape", 1}, {"Enter", 28}, {"Space", 57}, {"LShift", 42}, {"RShift", 54}, {"Up", 200},
      {"Down", 208}, {"Left", 203}, {"Right", 205}, {"F1", 59},    {"F10", 68},    {"F11", 87},
      {"F12", 88},   {"A", 30},     {"q", 16},     {"W", 17},      {"Y", 21},      {"Z", 44},
      {"1", 2},      {"9", 10},     {"0", 11},     {"01", 1},      {"205", 205},   {"255", 255},
      {"256", -1},   {"F13", -1},   {"Shift", -1}, {"-1", -1},     {"", -1},
      {"LControl", 29}, {"LAlt", 56}, {"Tab", 15}, {"Backspace", 14}, {"Delete", 211}, {"PageDown", 209},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodeByName(c.name), c.code) << c.name;
}

TEST(Script, ParsesCommandsCommentsAndTap) {
  const ParsedScript s = ParseScript(
      "# start\n"
      "wait 200   # let the title screen settle\n"
      "\n"
      "  down LShift\n"
      "tap Q\r\n"
      "up 42\n"
      "click\n"
      "screen out/my screen.txt\n"
      "png shot.png\n");
  ASSERT_TRUE(s.ok()) << s.error;
  // Stops the test on a wrong count, because the loop below indexes `expected` by the number of
  // commands parsed.
  ASSERT_EQ(s.commands.size(), 10u);
  const struct {
    ScriptOp op;
    int value;
    std::string path;
    int line;
  } expected[] = {
      {ScriptOp::Wait, 200, "", 2},   {ScriptOp::Down, 42, "", 4}, {ScriptOp::Down, 16, "", 5},
      {ScriptOp::Wait, 30, "", 5},    {ScriptOp::Up, 16, "", 5},   {ScriptOp::Wait, 30, "", 5},
      {ScriptOp::Up, 42, "", 6},      {ScriptOp::Click, 0, "", 7}, {ScriptOp::Screen, 0, "out/my screen.txt", 8},
      {ScriptOp::Png, 0, "shot.png", 9},
  };
  for (size_t i = 0; i < s.commands.size(); ++i) {
    EXPECT_EQ(s.commands[i].op, expected[i].op) << i;
    EXPECT_EQ(s.commands[i].value, expected[i].value) << i;
    EXPECT_EQ(s.commands[i].path, expected[i].path) << i;
    EXPECT_EQ(s.commands[i].line, expected[i].line) << i;
  }
}

// Pointer commands name cells as screen dumps count them; bare `click` keeps its meaning.
TEST(Script, PointerCommandsGivePressesMovesReleasesAndWheelTurns) {
  const ParsedScript s = ParseScript("click 3 4\nrclick 80 25\ndrag 1 1 60 25\nwheel 7 8 2\nwheel 9 10 -1\nclick\n");
  ASSERT_TRUE(s.ok()) << s.error;
  using A = PointerAction;
  // A drag presses at its first cell, then moves to and releases at the second. A wheel command is
  // split into single notches: 2 gives two events of +1, and -1 gives one event of -1.
  const PointerEvent want[] = {
      {A::Press, 3, 4, kPointerLeft, 0},    {A::Release, 3, 4, kPointerLeft, 0},
      {A::Press, 80, 25, kPointerRight, 0}, {A::Release, 80, 25, kPointerRight, 0},
      {A::Press, 1, 1, kPointerLeft, 0},    {A::Move, 60, 25, kPointerLeft, 0},
      {A::Release, 60, 25, kPointerLeft, 0},
      {A::Wheel, 7, 8, 0, 1},               {A::Wheel, 7, 8, 0, 1},
      {A::Wheel, 9, 10, 0, -1},
  };
  // The extra command is the bare `click` at the end, which has its own op and no entry in `want`.
  ASSERT_EQ(s.commands.size(), std::size(want) + 1);
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(s.commands[i].op, ScriptOp::Pointer) << i;
    EXPECT_EQ(s.commands[i].pointer, want[i]) << i;
  }
  EXPECT_EQ(s.commands.back().op, ScriptOp::Click);
}

// Limits are tried from just outside: column 0 and 81, row 26, -101 notches, and 2147483648, one
// more than a signed 32-bit integer holds.
TEST(Script, ErrorsNameTheLine) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"wait 10\njump 3\n", "line 2: unknown command \"jump\""},
      {"wait\n", "line 1: wait needs a number of milliseconds from 0 to 2147483647"},
      {"wait -5\n", "line 1: wait needs a number of milliseconds from 0 to 2147483647, not '-5'"},
      {"wait 2147483648\n", "line 1: wait needs a number of milliseconds from 0 to 2147483647, not '2147483648'"},
      {"# c\n\ntap Shift\n", "line 3: unknown key \"Shift\""},
      {"down\n", "line 1: down needs one key"},
      {"up A B\n", "line 1: up needs one key"},
      {"click now\n", "line 1: click needs a column 1..80 and a row 1..25"},
      {"click 0 1\n", "line 1: click needs a column 1..80 and a row 1..25"},
      {"click 81 1\n", "line 1: click needs a column 1..80 and a row 1..25"},
      {"rclick 1 26\n", "line 1: rclick needs a column 1..80 and a row 1..25"},
      {"rclick\n", "line 1: rclick needs a column 1..80 and a row 1..25"},
      {"drag 1 1 2\n", "line 1: drag needs two cells: columns 1..80, rows 1..25"},
      {"drag 1 1 2 x\n", "line 1: drag needs two cells: columns 1..80, rows 1..25"},
      {"wheel 1 1\n", "line 1: wheel needs a column 1..80, a row 1..25 and notches: 1..100 up, -1..-100 down"},
      {"wheel 1 1 0\n", "line 1: wheel needs a column 1..80, a row 1..25 and notches: 1..100 up, -1..-100 down"},
      {"wheel 1 1 -101\n", "line 1: wheel needs a column 1..80, a row 1..25 and notches: 1..100 up, -1..-100 down"},
      {"wheel 1 1 --2\n", "line 1: wheel needs a column 1..80, a row 1..25 and notches: 1..100 up, -1..-100 down"},
      {"wheel 1 26 1\n", "line 1: wheel needs a column 1..80, a row 1..25 and notches: 1..100 up, -1..-100 down"},
      {"reload now\n", "line 1: reload takes no argument"},
      {"screen\n", "line 1: screen needs a path"},
      {"png # nothing\n", "line 1: png needs a path"},
      {"wait 10\nseed 3\n", "line 2: seed must come before every other command"},
      {"seed x\n", "line 1: seed needs a number"},
      {"skip x\n", "line 1: skip needs a number of milliseconds from 0 to 2147483647, not 'x'"},
      {"gif a.gif\n", "line 1: gif needs a path and a number of milliseconds"},
      {"step\n", "line 1: step needs Up, Down, Left or Right"},
      {"step A\n", "line 1: step needs Up, Down, Left or Right"},
      // A line is read no further than its limit, so no input makes the reader hold more.
      {"wait 1\n" + std::string(kLongestScriptLine + 1, '#') + "\nwait 1\n", "line 2: longer than 4096 characters"},
      {"wait 1\n" + std::string(kLongestScriptLine * 1000, 'w'), "line 2: longer than 4096 characters"},
  };
  for (const auto& c : cases) {
    const ParsedScript s = ParseScript(c.text);
    EXPECT_EQ(s.error, c.error) << c.text;
    // An error discards the commands before it as well: in the first case the valid `wait 10` must
    // not survive the bad second line.
    EXPECT_TRUE(s.commands.empty());
  }
  // A line of exactly the limit is accepted, its newline not counted, and the last line needs no
  // newline.
  EXPECT_TRUE(ParseScript(std::string(kLongestScriptLine, '#') + "\nwait 1").ok());
}

// Every command the reader knows is in the manual page's automation section and in the
// README's paragraph on the automation mode, written as the help writes it.
TEST(Script, EveryCommandIsInTheManualAndTheReadme) {
  const std::string manual = SourceFile("packaging/kelmo.6.in");
  // Only the automation paragraph is searched, so a command mentioned elsewhere in the README does
  // not count.
  const std::string readme = Section(SourceFile("README.md"), "**Automation mode.**", "```");
  ASSERT_FALSE(readme.empty());
  // The loop runs over the reader's own table, so a command added there fails this test until both
  // documents describe it.
  for (const ScriptCommandEntry& command : ScriptCommandTable()) {
    const std::string written =
        command.argument.empty() ? std::string(command.name) : std::string(command.name) + " " + std::string(command.argument);
    EXPECT_TRUE(ManualDescribes(manual, "AUTOMATION MODE", command.name, command.argument)) << written;
    // The closing backtick makes the match exact: a command written with an argument cannot stand
    // in for the same name written alone.
    EXPECT_NE(readme.find("`" + written + "`"), std::string::npos) << written;
  }
}

}  // namespace
}  // namespace kelmo
