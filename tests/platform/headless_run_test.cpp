// The real application run in-process on the headless backend.
#include <gtest/gtest.h>

#include "capture/screen_text.h"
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

TEST(HeadlessRun, DumpReaders) {
  Surface s;
  s.Allocate(640, 350);
  s.SetCell(3, 2, 205, 0x1F);
  s.SetCell(4, 2, 'K', 0x8E);
  const std::string dump = ScreenText(s);
  EXPECT_EQ(DumpCell(dump, 3, 2), "\u2550");
  EXPECT_EQ(DumpCell(dump, 4, 2), "K");
  EXPECT_EQ(DumpAttr(dump, 3, 2), 0x1F);
  EXPECT_EQ(DumpAttr(dump, 4, 2), 0x8E);
  // RowText returns the raw cell byte 205 (0xCD), where DumpCell returns UTF-8 for the same
  // box-drawing character.
  EXPECT_EQ(RowText(s, 2, 3, 2), "\xcdK");
  EXPECT_EQ(CellAttr(s, 4, 2), 0x8E);
}

}  // namespace
}  // namespace kelmo
