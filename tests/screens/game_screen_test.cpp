// The game screen, the exit-game prompt, and the title screen and selector with a loaded world, driven
// through the real state loop: the world is written to a scratch folder and opened with
// W and Enter as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "screens/screen_test_support.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"
#include "world/world.h"

namespace kelmo {
namespace {

using namespace screens_test;
using worldtools::ScratchFolder;

// Three boards: the title board 0 (file numbering), the start board 1 with the player at
// the east edge, and board 2 beyond it. Only the players act (cycle 1).
constexpr const char* kWorld = R"(
  ammo 7
  gems 3
  health 100
  keys blue white
  startboard 1
  legend # solid yellow
  legend @ player white-on-blue
  board 0 "Title"
  |#####
  |#@  #
  |#####
  text 10,10 white "ZERO"
  tile 20,15 pusher yellow
  stat @ cycle 1
  stat 20,15 cycle 1 step 1 0
  board 1 "Start"
  exits east 2
  tile 60,12 player white-on-blue
  text 10,10 white "ONE"
  stat 60,12 cycle 1
  board 2 "Beyond"
  exits west 1
  tile 5,5 player white-on-blue
  text 10,10 white "TWO"
  stat 5,5 cycle 1
)";

// The scratch folder holds a single file, so it is already on the selection row and Enter opens it
// without moving first. The wait leaves time for the load before a test's own script begins.
const std::string kOpenWorld = kOpenSelector + "tap Enter\nwait 200\n";

// The surfaces that at() returns are references into result, so a run has to outlive them, and
// running another script into the same object would replace what they refer to.
struct WorldRun {
  ScratchFolder folder;
  RunResult result;
  const Surface& at(const std::string& name) const { return result.surfaces.at(name); }
};

void RunWorld(WorldRun& run, const std::string& script, const char* world = kWorld, HeadlessOptions options = {}) {
  run.folder.Write("world.zzt", worldtools::CompileWorldSource(world));
  run.result = RunWithWorldFolder(run.folder, kOpenWorld + script, std::move(options));
}

// The sidebar expected for kWorld while its counters are untouched: health, ammo, gems and keys
// come from the source's header, and torches and score, which it does not set, are 0. Tests that
// play another world or pick something up cannot use it.
std::vector<SidebarRow> GameSidebar() {
  std::vector<SidebarRow> rows = BannerRows();
  rows.insert(rows.end(), 3, kBlankRow);
  rows.push_back({"     Health: 100    ", "bbbbbbbbbbbbyyyyybbb"});
  rows.push_back({"       Ammo: 7      ", "bbbbbbbbbbbbyyybbbbb"});
  rows.push_back({"    Torches: 0      ", "bbbbbbbbbbbbyyybbbbb"});
  rows.push_back({"       Gems: 3      ", "bbbbbbbbbbbbyyybbbbb"});
  rows.push_back({"      Score: 0      ", "bbbbbbbbbbbbyyybbbbb"});
  // Blue and white keys held: key glyphs in bright blue (0x19) and white (0x1F) on blue.
  rows.push_back({"       Keys:\x0c     \x0c ", "bbbbbbbbbbbb?bbbbbbb"});
  rows.push_back(kBlankRow);
  rows.push_back({"   T  Light Torch   ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.push_back({"   B  Toggle Sound  ", "bbgggyyyyyyyyyyyyyyy"});
  rows.push_back({"   P  Pause         ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.push_back(kBlankRow);
  rows.push_back({"   S  Save          ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.push_back({"   H  Help          ", "bbgggyyyyyyyyyyyyyyy"});
  rows.push_back({"   Q  Quit          ", "bbkkkyyyyyyyyyyyyyyy"});
  rows.push_back(kBlankRow);
  rows.push_back({"   \x18\x19\x1a\x1b   Move      ", "bbkkkkkkyyyyyyyyyyyy"});
  rows.push_back({"   Space  Fire      ", "bbgggggggyyyyyyyyyyy"});
  rows.insert(rows.end(), 2, kBlankRow);
  return rows;
}

TEST(GameScreen, StartsOnTheStartBoardWithTheSidebarAndCounters) {
  WorldRun run;
  RunWorld(run, "tap P\nwait 200\nscreen game\n");
  const Surface& s = run.at("game");
  ExpectSidebar(s, GameSidebar());
  // The sidebar starts in column 61, so the key glyphs at offsets 12 and 18 of their row are in
  // columns 73 and 79. The class letters do not pin down their colours, hence the exact attributes
  // here.
  EXPECT_EQ(CellAttr(s, 73, 12), 0x19);
  EXPECT_EQ(CellAttr(s, 79, 12), 0x1F);
  EXPECT_EQ(RowText(s, 10, 10, 3), "ONE");
  EXPECT_EQ(CellChar(s, 60, 12), 2);  // the player, visible in play
  EXPECT_EQ(CellAttr(s, 60, 12), 0x1F);
}

// The two refusing answers must lead to the same result, so they share one script. Walking to
// another board first shows that the game resumes where it was, not on the start board.
TEST(GameScreen, ExitPromptNoKeepsTheBoardInPlayAndYesLeavesForTheTitle) {
  for (const char* answer : {"N", "Escape"}) {
    WorldRun run;
    // Walk east off the start board onto board 2, then Q and the answer.
    RunWorld(run, std::string("tap P\nwait 200\ndown Right\nwait 160\nup Right\nwait 200\nscreen beyond\ntap Q\nwait 20\nscreen asking\n") +
                 "tap " + answer + "\nwait 200\nscreen back\n");
    EXPECT_EQ(RowText(run.at("beyond"), 10, 10, 3), "TWO");
    const Surface& asking = run.at("asking");
    // The question appears in sidebar row 5 while the board stays drawn on the left.
    EXPECT_EQ(RowText(asking, 5, 61, 20), "  Exit game: y/n    ");
    EXPECT_EQ(AttrClasses(asking, 5, 61, 20), std::string(20, 'c'));
    EXPECT_EQ(RowText(asking, 10, 10, 3), "TWO");
    const Surface& back = run.at("back");
    ExpectSidebar(back, GameSidebar());
    EXPECT_EQ(RowText(back, 10, 10, 3), "TWO") << answer;
    // CurrentBoard counts from 1 while the source counts boards from 0, so the source's board 2 is
    // 3 here.
    EXPECT_EQ(gWorld.CurrentBoard, 3);
    EXPECT_EQ(gShell.AppState, StateGame);
  }

  WorldRun run;
  RunWorld(run, "tap P\nwait 200\ntap Q\nwait 20\ntap Y\nwait 200\nscreen title\n");
  const Surface& title = run.at("title");
  EXPECT_EQ(RowText(title, 7, 61, 20), "  Pick a command:   ");
  // The prompt's row must be blank again, or the question would remain above the title menu.
  EXPECT_EQ(RowText(title, 5, 61, 20), std::string(20, ' '));
  EXPECT_EQ(RowText(title, 10, 10, 4), "ZERO");
  EXPECT_EQ(gShell.AppState, StateTitle);
}

TEST(GameScreen, EscapeLeavesOnReleaseAndPStartsAgainOnTheStartBoard) {
  WorldRun run;
  RunWorld(run,
      "tap P\nwait 200\ndown Right\nwait 160\nup Right\nwait 200\ndown Escape\nwait 300\nscreen held\nup Escape\nwait 200\n"
      "screen title\ntap P\nwait 200\nscreen again\n");
  // Escape has been down for 300 ms in this shot, yet the board and the counters are still those
  // of the game; the title appears after the release.
  EXPECT_EQ(RowText(run.at("held"), 10, 10, 3), "TWO");
  EXPECT_EQ(RowText(run.at("held"), 7, 61, 12), "     Health:");
  EXPECT_EQ(RowText(run.at("title"), 13, 61, 20), "   P  Play          ");
  EXPECT_EQ(RowText(run.at("title"), 10, 10, 4), "ZERO");
  // Play starts again on the start board, whose player stayed at the edge it left by.
  const Surface& again = run.at("again");
  EXPECT_EQ(RowText(again, 10, 10, 3), "ONE");
  EXPECT_EQ(CellChar(again, 60, 12), 2);
  // The source's start board 1, counted from 1, and not board 3, on which the first game ended.
  EXPECT_EQ(gWorld.CurrentBoard, 2);
}

TEST(GameScreen, WithoutAWorldPReturnsToTheTitleAtOnce) {
  // No world folder is set up and nothing is opened, so P has no board to start on. The title menu
  // must be back within the 200 ms wait.
  const RunResult r = RunHeadless("wait 20\ntap P\nwait 200\nscreen title\n");
  const Surface& s = r.surfaces.at("title");
  EXPECT_EQ(RowText(s, 7, 61, 20), "  Pick a command:   ");
  EXPECT_EQ(RowText(s, 13, 61, 20), "   P  Play          ");
  ExpectLeftAreaBlank(s);
}

TEST(GameScreen, AStartBoardBeyondTheWorldShowsAnEmptyAreaAndEscapeStillLeaves) {
  // The world has boards 0 and 1, so these two values lie just past either end of the range.
  for (const char* start : {"2", "-1"}) {
    const std::string world = std::string("startboard ") + start +
                              "\nboard 0 \"Title\"\ntile 5,5 player white-on-blue\nstat 5,5 cycle 1\n"
                              "board 1 \"Only\"\ntile 5,5 player white-on-blue\nstat 5,5 cycle 1\n";
    WorldRun run;
    // Right is held for 320 ms to show that steering with no board in play does no harm, before
    // Escape has to bring the title back.
    RunWorld(run, "tap P\nwait 200\nscreen game\ndown Right\nwait 320\nup Right\ntap Escape\nwait 200\nscreen title\n",
             world.c_str());
    const Surface& game = run.at("game");
    ExpectLeftAreaBlank(game);
    // The source sets no health, so the counter reads 0, and the game screen still draws its
    // sidebar.
    EXPECT_EQ(RowText(game, 7, 61, 17), "     Health: 0   ") << start;
    EXPECT_EQ(RowText(run.at("title"), 7, 61, 20), "  Pick a command:   ") << start;
    EXPECT_EQ(gShell.AppState, StateTitle) << start;
  }
}

TEST(TitleScreen, ShowsBoardOneHidingThePlayerAndBrowsesWithTheArrows) {
  WorldRun run;
  // Three boards allow two moves from one end to the other. The third Up in total and the last two
  // Downs therefore have nowhere to go, and the view must stop at the end instead of wrapping
  // round.
  RunWorld(run, "screen loaded\ntap Up\nwait 20\nscreen up\n" + Taps("Up", 2) + "wait 20\nscreen top\n" +
                    Taps("Down", 4) + "wait 20\nscreen bottom\n");
  const Surface& loaded = run.at("loaded");
  EXPECT_EQ(RowText(loaded, 1, 1, 5), "\xDB\xDB\xDB\xDB\xDB");
  EXPECT_EQ(CellChar(loaded, 2, 2), ' ');  // the player on the title board is a grey blank
  EXPECT_EQ(CellAttr(loaded, 2, 2), 0x07);
  EXPECT_EQ(RowText(loaded, 10, 10, 4), "ZERO");
  EXPECT_EQ(RowText(loaded, 7, 61, 20), "  Pick a command:   ");
  // A browsed board is drawn as in play, its player visible.
  EXPECT_EQ(RowText(run.at("up"), 10, 10, 4), "ONE ");
  EXPECT_EQ(CellChar(run.at("up"), 60, 12), 2);
  // Four columns are compared although the word has three letters: an O left over from the title
  // board's "ZERO" would show in the fourth.
  EXPECT_EQ(RowText(run.at("top"), 10, 10, 4), "TWO ");
  EXPECT_EQ(RowText(run.at("bottom"), 10, 10, 4), "ZERO");
}

TEST(TitleScreen, AnArrowThatChangesNoBoardSteersTheHiddenPlayer) {
  // Down on board 1 browses nowhere; the tick still reads it, and the hidden player takes
  // the gem below it and writes its counters into the title's sidebar.
  const char* world = "board 0 \"Title\"\ntile 10,10 player white-on-blue\nstat 10,10 cycle 1\ntile 10,11 gem cyan\n"
                      "board 1 \"Next\"\n";
  WorldRun run;
  RunWorld(run, "screen before\ndown Down\nwait 320\nup Down\nwait 200\nscreen after\n", world);
  EXPECT_EQ(CellChar(run.at("before"), 10, 11), 4);
  const Surface& after = run.at("after");
  EXPECT_EQ(CellChar(after, 10, 11), ' ');
  // The source sets no counters, so this 1 comes from the gem alone. Taking it also raises health
  // from 0 to 1, which accounts for the second number in the sidebar.
  EXPECT_EQ(gWorld.Gems, 1);
  // Counter values are written from column 73, offset 12 of the sidebar. On row 7 the same three
  // cells hold the "man" of "command", which is why the menu line checked next reads "com 1 d".
  EXPECT_EQ(RowText(after, 10, 73, 3), " 1 ");
  EXPECT_EQ(RowText(after, 7, 61, 20), "  Pick a com 1 d:   ");  // health, over the menu's row
  EXPECT_EQ(gWorld.CurrentBoard, 1);
}

TEST(FileSelector, EscapeKeepsTheWorldLoaded) {
  WorldRun run;
  // The selector is opened a second time, now with a world loaded, and left without a choice. The
  // result text of the first load and the title board must both survive that.
  RunWorld(run, kOpenSelector + "tap Escape\nwait 200\nscreen title\n");
  EXPECT_EQ(gShell.LoadResultText, " 0");
  EXPECT_EQ(RowText(run.at("title"), 10, 10, 4), "ZERO");
}

// Column of the pusher on row 15, or 0.
int PusherColumn(const Surface& s) {
  // The scan takes the first match from the west, so a world tested with it should have one such
  // glyph on row 15.
  for (int x = 1; x <= 60; ++x)
    if (CellChar(s, x, 15) == 16) return x;
  return 0;
}

TEST(TitleScreen, BoardIsSteppedAndStandsStillUnderThePrompt) {
  WorldRun run;
  RunWorld(run, "screen a\nwait 600\nscreen b\ntap Q\nwait 20\nscreen c\nwait 600\nscreen d\n");
  const int a = PusherColumn(run.at("a")), b = PusherColumn(run.at("b"));
  // The pusher starts in column 20 and moves east, and it may have stepped during the wait after
  // loading, so the first shot gives a lower bound. A pusher that was not found yields 0 and stops
  // the test here.
  ASSERT_GE(a, 20);
  // 600 ms at 150 ms a step is four steps; one more or less is allowed because the shots need not
  // line up with the steps.
  EXPECT_GE(b - a, 3);  // one cell a step, a step every 150 ms
  EXPECT_LE(b - a, 5);
  const int c = PusherColumn(run.at("c"));
  EXPECT_EQ(PusherColumn(run.at("d")), c);
  // Comparing the whole board area catches movement other than the pusher's.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(run.at("c"), row, 1, 60), RowText(run.at("d"), row, 1, 60));
}

TEST(TitleScreen, BackFromTheQuitPromptKeepsTheBoardShown) {
  WorldRun run;
  // Browsing one board up before the prompt tells a kept board from a reset: going back to the
  // title board would show "ZERO" and make CurrentBoard 1.
  RunWorld(run, "tap Up\nwait 20\ntap Q\nwait 20\ntap N\nwait 300\nscreen back\n");
  const Surface& back = run.at("back");
  EXPECT_EQ(RowText(back, 7, 61, 20), "  Pick a command:   ");
  EXPECT_EQ(RowText(back, 10, 10, 3), "ONE");
  EXPECT_EQ(gWorld.CurrentBoard, 2);
}

// A board holding every element code (and a few unknown ones), with stats that never act.
std::string EveryElementWorld() {
  std::string src = "startboard 0\nboard 0\ntile 30,20 player white-on-blue\nstat 30,20 cycle 1\n";
  // Thirty codes fill a row and the next row is two lower: code 31 goes to 2,3 with colour (31 *
  // 37 + 11) % 256 = 134. As 37 is odd, the 61 codes get 61 different colours.
  for (int code = 0; code <= 60; ++code) {
    const int x = 1 + code % 30, y = 1 + 2 * (code / 30);
    src += "tile " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(code) + " " +
           std::to_string((code * 37 + 11) % 256) + "\n";
  }
  // Stats for the elements that look at theirs, and a cluster of lines.
  src += "tile 5,10 bomb 12\nstat 5,10 p1 4\ntile 6,10 object 14\nstat 6,10 p1 65\n";
  // The two pushers differ in their step, south and west, so that each must be drawn with its own
  // arrow, 31 and 17.
  src += "tile 7,10 pusher 13\nstat 7,10 step 0 1\ntile 8,10 pusher 13\nstat 8,10 step -1 0\n";
  // The line at 10,12 has neighbours on its four sides, which should turn it into the crossing,
  // character 206.
  src += "tile 10,12 line 7\ntile 11,12 line 7\ntile 10,13 line 7\ntile 9,12 line 7\ntile 10,11 line 7\n";
  return src;
}

// Drawn when the game starts, and drawn again by F12 over a board area spoilt after the
// first picture (nothing on that board acts, so only the redraw can mend it).
TEST(GameScreen, DrawsEveryElementAsItsAppearanceAndF12RedrawsIt) {
  const std::string world = EveryElementWorld();
  WorldRun run;
  HeadlessOptions options;
  options.afterCapture = [](const std::string& path) {
    if (path != "board") return;
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 60; ++x) DrawCell(x, y, '?', 0x4F);
  };
  RunWorld(run, "tap P\nwait 100\nscreen board\nwait 200\nscreen spoilt\ntap F12\nwait 200\nscreen redrawn\n",
           world.c_str(), std::move(options));
  EXPECT_EQ(CellChar(run.at("spoilt"), 1, 1), '?');
  for (const char* shot : {"board", "redrawn"}) {
    const Surface& s = run.at(shot);
    int mismatches = 0;
    for (int y = 1; y <= 25; ++y) {
      for (int x = 1; x <= 60; ++x) {
        const Appearance a = TileAppearance(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        if (CellChar(s, x, y) != a.character || CellAttr(s, x, y) != a.attribute) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << shot;
    EXPECT_EQ(CellChar(s, 5, 10), '4');
    EXPECT_EQ(CellChar(s, 6, 10), 'A');
    EXPECT_EQ(CellChar(s, 7, 10), 31);
    EXPECT_EQ(CellChar(s, 8, 10), 17);
    EXPECT_EQ(CellChar(s, 10, 12), 206);
    EXPECT_EQ(CellChar(s, 30, 20), 2);
  }
}

// A message window in the game: Enter closes it choosing the option in its middle row;
// Escape closes it without choosing, and the same press leaves the game for the title.
TEST(GameScreen, MessageWindowClosesWithEnterOrEscape) {
  constexpr const char* kAsking = R"(
    health 100
    startboard 1
    board 0 "Title"
    board 1 "Ask"
    tile 10,10 player white-on-blue
    tile 30,12 object 15
    stat 10,10 cycle 1
    stat 30,12 cycle 1 p1 1
    program
    !yes;Sure
    No
    #end
    :yes
    #put n gem
    end
  )";
  const struct {
    const char* key;
    AppStateValue state;  // after the key
    uint8_t put;          // above the object, back in the game: the option's gem, or nothing
  } cases[] = {{"Enter", StateGame, 4}, {"Escape", StateTitle, ' '}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    WorldRun run;
    RunWorld(run, std::string("tap P\nwait 300\nscreen window\ntap ") + c.key + "\nwait 300\nscreen after\n" +
                      (c.state == StateTitle ? "tap P\n" : "") + "wait 300\nscreen game\n",
             kAsking);
    EXPECT_EQ(RowText(run.at("window"), 13, 12, 4), "Sure");
    const Surface& after = run.at("after");
    EXPECT_EQ(RowText(after, 13, 12, 4), "    ");
    EXPECT_EQ(RowText(after, 7, 61, 20), c.state == StateTitle ? "  Pick a command:   " : "     Health: 100    ");
    EXPECT_EQ(CellChar(run.at("game"), 30, 11), c.put);
    EXPECT_EQ(CellChar(run.at("game"), 30, 12), 1);  // the object
  }
}

}  // namespace
}  // namespace kelmo
