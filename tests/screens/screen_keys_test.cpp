// Every key the title screen, the file selector and the two prompts read, tapped and held
// at several places against the step clock, with the program's rules of input and with
// taps lost (--poll-only): the screen acts once per press, the keys it acted on never
// reach the steps of the title board, and those steps read only the keys held, so both
// rules end on the same picture, the same selected entry and every hidden player on its
// cell.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screens/screen_test_support.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"
#include "world/world.h"

namespace kelmo {
namespace {

using namespace screens_test;
using worldtools::ScratchFolder;

// Three boards with a player each, far from every edge; only the players act.
constexpr const char* kWorld = R"(
  startboard 1
  board 0 "Title"
  tile 30,12 player white-on-blue
  stat 30,12 cycle 1
  board 1 "Two"
  tile 11,10 player white-on-blue
  stat 11,10 cycle 1
  board 2 "Three"
  tile 40,5 player white-on-blue
  stat 40,5 cycle 1
)";
const std::vector<std::pair<int, int>> kPlayers = {{30, 12}, {11, 10}, {40, 5}};

// The world is the first of three files, so Enter on entering the selector loads it.
constexpr const char* kFiles[] = {"a_world.zzt", "b.zzt", "c.zzt"};
const std::string kLoaded = kOpenSelector + "tap Enter\nwait 200\n";

struct Outcome {
  int32_t appState = 0;
  int16_t currentBoard = 0;
  std::string selected;  // the selector's selection row when the case looked at it
  std::vector<std::pair<int, int>> players;
  std::string picture;
  bool operator==(const Outcome&) const = default;
};

struct Case {
  const char* name;
  std::string before;  // from the title screen with the world loaded to the screen tested
  const char* key;
  std::string after;   // a `screen selector` here records the selector's bar
  std::function<void(const Outcome&, const Surface&)> expect;
  bool playersStay = true;  // false for a key that steers the title board's hidden player
};

Outcome RunCase(const ScratchFolder& folder, const Case& c, int phase, int length, const InputRules& rules) {
  HeadlessOptions options;
  options.worldFolder = folder.path();
  options.rules = rules;
  options.config.showEveryPress = rules.taps != TapRule::Lost;
  const std::string press = "wait " + std::to_string(phase) + "\ndown " + c.key + "\nwait " + std::to_string(length) +
                            "\nup " + c.key + "\n";
  const RunResult r = RunHeadless(kLoaded + c.before + press + c.after + "wait 600\nscreen end\n", options);
  Outcome o{gShell.AppState, gWorld.CurrentBoard, {}, {}, r.screens.count("end") ? r.screens.at("end") : ""};
  if (r.surfaces.count("selector")) o.selected = RowText(r.surfaces.at("selector"), 13, 10, 12);
  for (int16_t board = 1; board < static_cast<int16_t>(gWorld.Boards.size()); ++board) {
    const Stat& player = gWorld.Boards[board].Stats[0];
    o.players.emplace_back(player.X, player.Y);
  }
  if (c.expect) c.expect(o, r.surfaces.count("end") ? r.surfaces.at("end") : Surface{});
  return o;
}

void ExpectState(const Outcome& o, int32_t state) { EXPECT_EQ(o.appState, state); }

TEST(ScreenKeys, EachPressActsOnceAndNeverSteersAHiddenPlayer) {
  ScratchFolder folder;
  const std::vector<uint8_t> world = worldtools::CompileWorldSource(kWorld);
  for (const char* name : kFiles) folder.Write(name, world);
  const std::string toPrompt = "tap Q\nwait 20\n";
  const std::string toExitPrompt = "tap P\nwait 200\ntap Q\nwait 20\n";
  const Case cases[] = {
      {"title Up", "", "Up", "",
       [](const Outcome& o, const Surface& s) {
         EXPECT_EQ(o.currentBoard, 2);
         EXPECT_EQ(CellChar(s, 11, 10), 2);  // the browsed board shows its player, who stays
       }},
      {"title Down", "tap Up\nwait 200\n", "Down", "", [](const Outcome& o, const Surface&) { EXPECT_EQ(o.currentBoard, 1); }},
      // No screen reads Left: the title board's steps see it while held, a tap included.
      {"title Left", "", "Left", "", [](const Outcome& o, const Surface&) { EXPECT_EQ(o.currentBoard, 1); }, false},
      {"title W", "", "W", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateSelector); }},
      {"title P", "", "P", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateGame); }},
      {"title Q", "", "Q", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateQuitPrompt); }},
      {"title Escape", "", "Escape", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateQuitPrompt); }},
      {"selector Down", "tap W\nwait 20\n", "Down", "wait 20\nscreen selector\ntap Escape\n",
       [](const Outcome& o, const Surface&) { EXPECT_EQ(o.selected, "b.zzt       "); }},
      {"selector Up", "tap W\nwait 20\ntap Down\ntap Down\n", "Up", "wait 20\nscreen selector\ntap Escape\n",
       [](const Outcome& o, const Surface&) { EXPECT_EQ(o.selected, "b.zzt       "); }},
      {"selector Enter", "tap W\nwait 20\ntap Down\n", "Enter", "",
       [](const Outcome& o, const Surface&) { ExpectState(o, StateTitle); }},
      {"selector Escape", "tap W\nwait 20\n", "Escape", "",
       [](const Outcome& o, const Surface&) { ExpectState(o, StateTitle); }},
      {"quit prompt N", toPrompt, "N", "",
       [](const Outcome& o, const Surface& s) {
         ExpectState(o, StateTitle);
         EXPECT_EQ(RowText(s, 7, 61, 20), "  Pick a command:   ");
       }},
      {"quit prompt Escape", toPrompt, "Escape", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateTitle); }},
      {"quit prompt Y", toPrompt, "Y", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateStop); }},
      {"exit prompt N", toExitPrompt, "N", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateGame); }},
      {"exit prompt Escape", toExitPrompt, "Escape", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateGame); }},
      {"exit prompt Y", toExitPrompt, "Y", "", [](const Outcome& o, const Surface&) { ExpectState(o, StateTitle); }},
  };
  const InputRules program{TapRule::Kept, true};
  const InputRules pollOnly{TapRule::Lost, true};
  for (const Case& c : cases) {
    for (const int length : {5, 60, 200, 450}) {
      for (const int phase : {0, 100}) {
        SCOPED_TRACE(std::string(c.name) + ", held " + std::to_string(length) + " ms after " + std::to_string(phase));
        const Outcome kept = RunCase(folder, c, phase, length, program);
        if (c.playersStay) {
          EXPECT_EQ(kept.players, kPlayers);
        }
        EXPECT_TRUE(kept == RunCase(folder, c, phase, length, pollOnly));
      }
    }
  }
}

// Recordings that name the taps rule of before ("# taps: kept") replay under it: there a
// board browsed to with a tap of Up still sees its hidden player take the same tap.
TEST(ScreenKeys, TheOlderTapRuleStillLetsAUsedKeyStep) {
  ScratchFolder folder;
  folder.Write(kFiles[0], worldtools::CompileWorldSource(kWorld));
  const Case up{"title Up", "", "Up", "", nullptr};
  const Outcome o = RunCase(folder, up, 0, 5, {TapRule::KeptEvenUsed, false});
  EXPECT_EQ(o.players.at(1), std::make_pair(11, 9));
}

}  // namespace
}  // namespace kelmo
