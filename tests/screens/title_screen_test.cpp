// The title screen and the quit prompt, driven through the real state loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_test_support.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

using namespace screens_test;
using worldtools::ScratchFolder;

// The list must come to exactly 25 rows, since a row's index is its screen row minus one: three
// banner rows and three blanks put the "Pick a command" line at index 6, which is row 7. The quit
// prompt test replaces that entry, so inserting a row above it would break that test too.
std::vector<SidebarRow> TitleSidebar() {
  std::vector<SidebarRow> rows = BannerRows();
  rows.insert(rows.end(), 3, kBlankRow);
  rows.push_back({"  Pick a command:   ", std::string(20, 'c')});
  rows.push_back(kBlankRow);
  rows.push_back({"   W  World:        ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.insert(rows.end(), 3, kBlankRow);
  rows.push_back({"   P  Play          ", "bbkkkbbbbbbbbbbbbbbb"});
  rows.push_back({"   R  Restore       ", "bbgggyyyyyyyyyyyyyyy"});
  rows.push_back({"   Q  Quit          ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.push_back(kBlankRow);
  rows.push_back({"   A  About Kelmo   ", "bbkkkbbbbbbbbbbbbbbb"});
  rows.push_back({"   H  High Scores   ", "bbgggyyyyyyyyyyyyyyy"});
  rows.push_back({"   E  Board Editor  ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.push_back(kBlankRow);
  rows.push_back({"   C  Configuration ", "bbkkkbbbbbbbbbbbbbbb"});
  rows.push_back({"   S  Game Speed    ", "bbgggyyyyyyyyyyyyyyy"});
  rows.insert(rows.end(), 3, kBlankRow);
  return rows;
}

TEST(TitleScreen, FirstStartShowsTheMenuOverABlackArea) {
  const RunResult r = RunHeadless("wait 20\nscreen first\n");
  ExpectSidebar(r.surfaces.at("first"), TitleSidebar());
  ExpectLeftAreaBlank(r.surfaces.at("first"));
}

// P is tapped last and followed by 300 ms, so that a wrong start of play would have time to show
// in the state and on the screen.
TEST(TitleScreen, MenuLabelsAndArrowsChangeNothingWithoutAWorld) {
  const RunResult r = RunHeadless(
      "wait 20\ntap R\ntap A\ntap H\ntap E\ntap C\ntap S\ntap Up\ntap Down\ntap Y\ntap P\nwait 300\nscreen after\n");
  const Surface& s = r.surfaces.at("after");
  ExpectSidebar(s, TitleSidebar());
  ExpectLeftAreaBlank(s);
  EXPECT_EQ(gShell.AppState, StateTitle);
}

// The 512 zero bytes are listed as a world but fail to load with code -3. The code takes columns 1
// and 2 of row 1, so column 3 is checked on its own for a longer text, and the blank check starts
// at row 2.
TEST(TitleScreen, FailedLoadShowsTheCodeInTheCorner) {
  ScratchFolder folder;
  folder.Write("zeros.zzt", std::string(512, '\0'));
  const RunResult r = RunWithWorldFolder(folder, kOpenSelector + "tap Enter\nwait 300\nscreen failed\n");
  const Surface& s = r.surfaces.at("failed");
  EXPECT_EQ(gShell.LoadResultText, "-3");
  EXPECT_EQ(RowText(s, 1, 1, 2), "-3");
  EXPECT_EQ(AttrClasses(s, 1, 1, 2), "ww");
  EXPECT_TRUE(CellChar(s, 3, 1) == 0 || CellChar(s, 3, 1) == ' ');
  ExpectLeftAreaBlank(s, 2);
  ExpectSidebar(s, TitleSidebar());
}

// Each key is held for 400 ms and captured before and after its release. The title's row 7 must
// still be there while the key is down; the selector's " ESC " label or the quit question may come
// only after the key goes up. The tap of Escape in between leaves the selector, so the second hold
// starts from the title again.
TEST(TitleScreen, CommandKeysActOnRelease) {
  const RunResult r = RunHeadless(
      "wait 20\ndown W\nwait 400\nscreen held\nup W\nwait 20\nscreen released\n"
      "tap Escape\nwait 20\ndown Escape\nwait 400\nscreen held_escape\nup Escape\nwait 20\nscreen prompt\n");
  EXPECT_EQ(RowText(r.surfaces.at("held"), 7, 61, 20), "  Pick a command:   ");
  EXPECT_EQ(RowText(r.surfaces.at("released"), 9, 63, 5), " ESC ");
  EXPECT_EQ(RowText(r.surfaces.at("held_escape"), 7, 61, 20), "  Pick a command:   ");
  EXPECT_EQ(RowText(r.surfaces.at("prompt"), 7, 61, 20), "  Quit y/n:         ");
}

// Each answer gets its own run, so the second does not depend on the title the first one restored.
// Only row 7 may differ while the question is up.
TEST(QuitPrompt, ShowsOverRowSevenAndNoOrEscapeRestoreIt) {
  for (const char* answer : {"N", "Escape"}) {
    const RunResult r = RunHeadless(std::string("wait 20\ntap Q\nwait 20\nscreen asking\ntap ") + answer +
                                    "\nwait 300\nscreen back\n");
    const Surface& asking = r.surfaces.at("asking");
    std::vector<SidebarRow> rows = TitleSidebar();
    rows[6] = {"  Quit y/n:         ", std::string(20, 'c')};
    ExpectSidebar(asking, rows);
    ExpectLeftAreaBlank(asking);
    ExpectSidebar(r.surfaces.at("back"), TitleSidebar());
    EXPECT_EQ(gShell.AppState, StateTitle) << answer;
  }
}

// Unlike the title's command keys, Y acts while it is still down: the script never releases it,
// and the run must end within the 50 ms before the capture.
TEST(QuitPrompt, YesEndsTheApplication) {
  const RunResult r = RunHeadless("wait 20\ntap Escape\nwait 20\ndown Y\nwait 50\nscreen never\n");
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(gShell.AppState, StateStop);
  EXPECT_EQ(r.surfaces.count("never"), 0u);  // ended while Y was held, before the capture
  EXPECT_FALSE(r.stats.flipChainAlive);
  EXPECT_FALSE(r.stats.keyboardOpen);
}

}  // namespace
}  // namespace kelmo
