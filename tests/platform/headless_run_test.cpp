// The real application run in-process on the headless backend.
#include <gtest/gtest.h>

#include "capture/screen_text.h"
#include "platform/cp437.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

TEST(HeadlessRun, RunsTheStateLoopUntilTheQuitPrompt) {
  const RunResult r = RunHeadless("wait 200\nscreen title\ntap Q\ntap Y\nwait 5000\n");
  ASSERT_TRUE(r.scriptError.empty());
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(r.scriptFinished) << "Y on the quit prompt ends the run before the script";
  // The waits up to the end of the second tap come to about 320 ms (200, then 30 + 30 for each
  // tap), so an end tick under 1000 rules out the final 5000 ms wait.
  EXPECT_LT(r.endTick, 1000);
  ASSERT_EQ(r.screens.count("title"), 1u);
  EXPECT_NE(DumpRow(r.screens.at("title"), 2).find("Kelmo"), std::string::npos);
  // The 16 cells start at column 63: five blanks, the name in columns 68 to 72, then six blanks.
  EXPECT_EQ(RowText(r.surfaces.at("title"), 2, 63, 16), "     Kelmo      ");
  EXPECT_EQ(r.stats.mode.height, 0) << "the display mode was given back";
  EXPECT_FALSE(r.stats.keyboardOpen);
  EXPECT_FALSE(gShell.DisplayReady);
}

TEST(HeadlessRun, TheEndOfTheScriptClosesTheWindow) {
  const RunResult r = RunHeadless("wait 300\n");
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(r.scriptFinished);
  EXPECT_GE(r.endTick, 300);
}

TEST(HeadlessRun, MalformedScriptRunsNothing) {
  const RunResult r = RunHeadless("wait 5\nwiat 5\n");
  EXPECT_EQ(r.scriptError, "line 2: unknown command \"wiat\"");
  EXPECT_FALSE(r.ended);
  // The valid first line must not run either: with no yield at all, the script was rejected as a
  // whole.
  EXPECT_EQ(r.stats.yields, 0);
}

// A `screen` file says what the picture shows: every cell of the title screen, its
// character (code page 437 as UTF-8) and its attribute.
TEST(HeadlessRun, TheScreenFileHoldsTheCellsOfThePicture) {
  const RunResult r = RunHeadless("wait 200\nscreen title\n");
  const std::string& dump = r.screens.at("title");
  const Surface& shown = r.surfaces.at("title");
  int differ = 0;
  int drawn = 0;
  for (int row = 1; row <= kScreenTextRows; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (DumpCell(dump, column, row) != Cp437ToUtf8(CellChar(shown, column, row)) ||
          DumpAttr(dump, column, row) != CellAttr(shown, column, row))
        ++differ;
      drawn += CellChar(shown, column, row) > ' ';
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(drawn, 100);  // the title screen, not a blank one
}

}  // namespace
}  // namespace kelmo
