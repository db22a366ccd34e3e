// The real application run in-process on the headless backend.
#include <gtest/gtest.h>

#include "platform/headless/screen_text.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

TEST(HeadlessRun, RunsTheStateLoopAndShutsDownThroughUnload) {
  const RunResult r = RunHeadless("wait 50\nscreen shown\n");
  ASSERT_TRUE(r.scriptError.empty());
  EXPECT_TRUE(r.ended);
  EXPECT_FALSE(gShell.DisplayReady);
  EXPECT_FALSE(gShell.InputReady);
}

TEST(HeadlessRun, MalformedScriptRunsNothing) {
  const RunResult r = RunHeadless("wait 5\nwiat 5\n");
  EXPECT_EQ(r.scriptError, "line 2: unknown command \"wiat\"");
  EXPECT_FALSE(r.ended);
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
  EXPECT_EQ(RowText(s, 2, 3, 2), "\xcdK");
  EXPECT_EQ(CellAttr(s, 4, 2), 0x8E);
}

}  // namespace
}  // namespace kelmo
