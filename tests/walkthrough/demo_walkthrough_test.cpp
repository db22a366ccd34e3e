// The demo world played from the title screen to its last board by the real application
// on the headless backend, with one scripted key sequence and a fixed seed, and checked
// along the way through the screens it captured: sidebar counters, board content,
// message windows and flash messages.
//
// The route never depends on where a lion or tiger wanders: the pens keep them away from
// the path, and the shooting range's lanes are one row high, so a shot along a lane hits
// its creature wherever it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>

#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"
#include "world/world.h"

namespace kelmo {
namespace {

// Expands a route: "Up 3" holds the key for three game steps (one every 150 ms), "fire
// Left" holds Shift and the key for one step; any other line is a script command.
std::string Expand(const std::string& route) {
  static const std::regex walk(R"(^\s*(Up|Down|Left|Right) (\d+)\s*$)");
  static const std::regex fire(R"(^\s*fire (Up|Down|Left|Right)\s*$)");
  std::istringstream in(route);
  std::ostringstream script;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, walk)) {
      script << "down " << m[1] << "\nwait " << 150 * std::stoi(m[2]) << "\nup " << m[1] << "\nwait 40\n";
    } else if (std::regex_match(line, m, fire)) {
      script << "down LShift\ndown " << m[1] << "\nwait 150\nup " << m[1] << "\nup LShift\nwait 40\n";
    } else {
      script << line << "\n";
    }
  }
  return script.str();
}

// Picking an option: the window opens on its first line; each tap moves the selection
// one line down. The window shows what it drew at most every 150 ms: wait for it.
std::string Choose(int downs) {
  std::string s;
  for (int i = 0; i < downs; ++i) s += "tap Down\n";
  return s + "wait 200\n";
}

// After a window closes the step clock catches up; let it before walking on.
constexpr const char* kSettle = "wait 1200\n";

const std::string kTitle = R"(
wait 100
tap W
wait 100
tap Enter
wait 100
screen title
tap P
wait 100
screen start
)";

// The courtyard: talk to the guide, collect ammo, push the boulders, find the blue key in
// the forest, open the blue door to the cyan key, the cyan door to the torch, leave east.
const std::string kCourtyard = R"(
Up 2
Up 1
wait 300
screen guide
)" + Choose(5) + R"(
screen guide_fire
wait 1100
tap Enter
wait 500
screen fire
tap Enter
)" + kSettle + R"(
Down 1
Right 17
Up 6
Left 9
Up 3
screen pushed
Right 14
Down 9
Right 8
screen blue_key
Up 9
Right 16
Up 5
Up 4
Left 6
Right 12
Down 1
screen cyan_key
Down 3
Left 6
Down 5
Left 41
Up 8
screen torch
Down 8
Right 52
screen workshop
)";

// The workshop: the foreman's advice, the fake wall to the green key, a shot at the duck
// over the pond, the sliding doorway, the green door, the pusher freed, leave east.
const std::string kWorkshop = R"(
Right 7
Up 3
wait 300
screen foreman
tap Enter
)" + std::string(kSettle) + R"(
Right 15
Up 4
Left 12
Up 1
screen fake
Up 2
Right 8
screen green_key
Left 8
Down 3
Right 12
Down 13
fire Left
wait 1500
screen duck
Up 1
Right 7
Up 4
Right 4
Up 2
screen slider
Right 9
screen green_door
Right 3
Down 8
wait 7000
screen pusher
Up 1
Left 12
Up 7
Right 15
screen den
)";

// The lion den: ammo, three shots down the shooting range, the bomb that clears the
// breakable wall, leave east through the door the target opened.
const std::string kDen = R"(
Right 3
Up 1
Down 2
Right 4
Down 3
fire Right
Down 3
fire Right
Down 3
fire Right
wait 5000
screen range
Up 9
Right 37
Down 1
wait 2400
screen blast
wait 1200
screen cleared
Up 1
Right 16
screen hall
)";

// The hall of objects: the herald, the painter, the fountain, the bell rope, the lever
// and the gate, the keeper's cheer; then back to the title screen to browse a board.
const std::string kHall = R"(
Right 4
Up 4
wait 300
screen herald
tap Enter
)" + std::string(kSettle) + R"(
Down 6
Right 10
wait 300
screen painter
Down 7
Up 10
Right 12
Up 6
Right 4
wait 300
screen fountain
Right 14
wait 150
screen rope
Down 15
Left 3
wait 300
)" + Choose(2) + R"(
screen lever
tap Enter
wait 600
screen gate
Up 2
Right 16
wait 300
)" + Choose(5) + R"(
screen keeper
tap Enter
wait 300
screen cheer
Down 2
Left 4
screen end
tap Escape
wait 300
screen back
tap Up
wait 300
screen browse
)";

struct Position {
  int x = 0, y = 0;
  bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Position& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// Where the player is drawn on the board area: character 2, white on blue.
Position PlayerAt(const Surface& s) {
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 60; ++x) {
      if (CellChar(s, x, y) == 2 && CellAttr(s, x, y) == 0x1F) return {x, y};
    }
  }
  return {};
}

// The sidebar counter drawn at column 73 of a row.
enum CounterRow { kHealth = 7, kAmmo = 8, kTorches = 9, kGems = 10, kScore = 11 };
int Counter(const Surface& s, CounterRow row) { return std::atoi(RowText(s, row, 73, 7).c_str()); }

// A key's cell on the sidebar's keys row, held or not.
bool KeyShown(const Surface& s, int colour) { return CellChar(s, 72 + colour, 12) == 12; }

// The flash message row, without the board cells around the message.
bool FlashShows(const Surface& s, const std::string& text) { return RowText(s, 25, 1, 60).find(" " + text + " ") != std::string::npos; }

// A message window: its title and the line in the selection row.
std::string WindowTitle(const Surface& s) { return RowText(s, 5, 8, 45); }
std::string SelectedLine(const Surface& s) { return RowText(s, 13, 10, 42); }

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

class DemoWalkthrough : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    worldtools::ScratchFolder folder;
    folder.Write("demo.zzt", worldtools::ReadFileBytes(std::string(KELMO_BUILD_DIR) + "/demo.zzt"));
    HeadlessOptions options;
    options.seed = 7;
    options.worldFolder = folder.path();
    run_ = new RunResult(RunHeadless(Expand(kTitle + kCourtyard + kWorkshop + kDen + kHall), options));
    finalBoard_ = gWorld.CurrentBoard;
    boardCount_ = gWorld.BoardCount;
    loadResult_ = gShell.LoadResultText;
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

  static const Surface& Shot(const std::string& name) { return run_->surfaces.at(name); }

  static RunResult* run_;
  static int16_t finalBoard_;
  static int16_t boardCount_;
  static std::string loadResult_;
};

RunResult* DemoWalkthrough::run_ = nullptr;
int16_t DemoWalkthrough::finalBoard_ = 0;
int16_t DemoWalkthrough::boardCount_ = 0;
std::string DemoWalkthrough::loadResult_;

TEST_F(DemoWalkthrough, TheScriptRunsToItsEnd) {
  ASSERT_TRUE(run_->scriptError.empty()) << run_->scriptError;
  EXPECT_TRUE(run_->ended);
  EXPECT_TRUE(run_->scriptFinished);
  EXPECT_EQ(boardCount_, 5);
  EXPECT_EQ(loadResult_, " 0");  // the selector loaded the demo without a fault
}

TEST_F(DemoWalkthrough, TheTitleScreenShowsTheTitleBoard) {
  const Surface& title = Shot("title");
  EXPECT_EQ(RowText(title, 7, 61, 20), "  Pick a command:   ");
  EXPECT_EQ(RowText(title, 14, 8, 46), " Press P to play the demo  -  W picks a world ");
  EXPECT_EQ(CellChar(title, 14, 3), 201);  // the logo's line-wall frame
  EXPECT_EQ(CellChar(title, 46, 11), 188);
  EXPECT_EQ(PlayerAt(title), Position{});  // the title board's player is drawn blank
}

TEST_F(DemoWalkthrough, TheCourtyardTeachesMovingTalkingAndCollecting) {
  const Surface& start = Shot("start");
  EXPECT_EQ(PlayerAt(start), (Position{4, 22}));
  EXPECT_EQ(Counter(start, kHealth), 100);
  EXPECT_EQ(Counter(start, kAmmo), 0);
  EXPECT_EQ(RowText(start, 24, 3, 44), " Arrows move. Walk into things to use them. ");

  // The guide's window: its name as the title, the first line selected, three options.
  const Surface& guide = Shot("guide");
  EXPECT_EQ(WindowTitle(guide), Padded("Guide", 45));
  EXPECT_EQ(SelectedLine(guide), Padded("Welcome to Kelmo!", 42));
  EXPECT_EQ(CellChar(guide, 10, 17), 16);
  EXPECT_EQ(RowText(guide, 17, 12, 28), "How do keys and doors work? ");
  const Surface& choice = Shot("guide_fire");
  EXPECT_EQ(SelectedLine(choice), Padded("\x10 How do I shoot? ", 42));
  const Surface& fire = Shot("fire");
  EXPECT_EQ(RowText(fire, 13, 10, 38), "Hold Shift and press an arrow to fire.");

  const Surface& pushed = Shot("pushed");
  EXPECT_EQ(Counter(pushed, kAmmo), 10);
  EXPECT_EQ(RowText(pushed, 15, 9, 4), "\xfe\xfe\xfe ");
  EXPECT_EQ(PlayerAt(pushed), (Position{12, 12}));

  const Surface& blueKey = Shot("blue_key");
  EXPECT_EQ(PlayerAt(blueKey), (Position{34, 21}));
  EXPECT_EQ(RowText(blueKey, 21, 27, 7), "       ");  // the forest walked through
  EXPECT_TRUE(KeyShown(blueKey, 1));

  const Surface& cyanKey = Shot("cyan_key");
  EXPECT_EQ(PlayerAt(cyanKey), (Position{56, 4}));
  EXPECT_EQ(CellChar(cyanKey, 50, 8), ' ');  // the blue door, opened
  EXPECT_FALSE(KeyShown(cyanKey, 1));
  EXPECT_TRUE(KeyShown(cyanKey, 3));
  EXPECT_EQ(Counter(cyanKey, kAmmo), 20);

  const Surface& torch = Shot("torch");
  EXPECT_EQ(PlayerAt(torch), (Position{9, 4}));
  EXPECT_TRUE(FlashShows(torch, "Torch - Used for lighting in the underground"));
  EXPECT_EQ(Counter(torch, kTorches), 1);
  EXPECT_EQ(Counter(torch, kGems), 1);
  EXPECT_FALSE(KeyShown(torch, 3));
}

TEST_F(DemoWalkthrough, TheWorkshopShowsFakeWallsWaterSlidersAndPushers) {
  const Surface& entry = Shot("workshop");
  EXPECT_EQ(PlayerAt(entry), (Position{1, 12}));
  EXPECT_EQ(RowText(entry, 1, 24, 14), " THE WORKSHOP ");

  EXPECT_EQ(WindowTitle(Shot("foreman")), Padded("Foreman", 45));

  EXPECT_EQ(PlayerAt(Shot("fake")), (Position{11, 5}));  // standing in the fake wall
  const Surface& greenKey = Shot("green_key");
  EXPECT_EQ(PlayerAt(greenKey), (Position{19, 3}));
  EXPECT_EQ(CellChar(greenKey, 11, 5), 178);  // the fake wall is back
  EXPECT_TRUE(KeyShown(greenKey, 2));
  EXPECT_EQ(Counter(greenKey, kGems), 3);

  // The duck answers the shot over the pond with a flash message.
  EXPECT_EQ(Counter(Shot("duck"), kAmmo), 19);
  const Surface& slider = Shot("slider");
  EXPECT_TRUE(FlashShows(slider, "Quack! Bullets fly over water."));
  EXPECT_EQ(PlayerAt(slider), (Position{34, 12}));
  EXPECT_EQ(CellChar(slider, 34, 11), 18);     // the corridor's slider, pushed north
  EXPECT_EQ(CellChar(slider, 31, 18), 29);     // the east-west slider, pushed east
  EXPECT_EQ(RowText(slider, 14, 35, 2), "\xfe\xfe");

  const Surface& door = Shot("green_door");
  EXPECT_EQ(PlayerAt(door), (Position{43, 12}));
  EXPECT_FALSE(KeyShown(door, 2));

  // The freed pusher shoved the boulders, and the player between them, to the east wall.
  const Surface& pusher = Shot("pusher");
  EXPECT_EQ(RowText(pusher, 20, 56, 4), "\x10\xfe\x02\xfe");
  EXPECT_EQ(CellChar(pusher, 46, 21), 18);
}

TEST_F(DemoWalkthrough, TheDenShowsShootingAndBombs) {
  const Surface& entry = Shot("den");
  EXPECT_EQ(PlayerAt(entry), (Position{1, 12}));
  EXPECT_EQ(Counter(entry, kAmmo), 19);

  // One lion, one tiger and the target down the three lanes; the target opened the door.
  const Surface& range = Shot("range");
  EXPECT_EQ(Counter(range, kAmmo), 26);
  EXPECT_EQ(Counter(range, kScore), 30 + 1 + 2);
  EXPECT_EQ(RowText(range, 16, 11, 26), std::string(26, ' '));
  EXPECT_EQ(RowText(range, 19, 11, 26), std::string(26, ' '));
  EXPECT_EQ(CellChar(range, 36, 22), 15);
  EXPECT_TRUE(FlashShows(range, "Bullseye! The door to the east is open."));
  EXPECT_EQ(CellChar(range, 56, 12), ' ');

  // The lit bomb blasts its surroundings with breakable walls, then clears them all.
  const Surface& blast = Shot("blast");
  EXPECT_EQ(PlayerAt(blast), (Position{45, 13}));
  EXPECT_EQ(CellChar(blast, 44, 13), 177);
  EXPECT_EQ(CellChar(blast, 45, 14), '1');
  const Surface& cleared = Shot("cleared");
  EXPECT_EQ(RowText(cleared, 12, 38, 18), std::string(18, ' '));
  EXPECT_EQ(CellChar(cleared, 45, 14), ' ');
  EXPECT_EQ(CellChar(cleared, 38, 14), 11);  // the spare bomb, unlit
}

TEST_F(DemoWalkthrough, TheHallShowsObjectsAtWork) {
  EXPECT_EQ(PlayerAt(Shot("hall")), (Position{1, 12}));
  const Surface& herald = Shot("herald");
  EXPECT_EQ(WindowTitle(herald), Padded("Herald", 45));
  EXPECT_EQ(SelectedLine(herald), Padded("The hall of objects", 42));
  EXPECT_EQ(CellAttr(herald, 10, 13), 31);  // a $ line, in white

  // #change: the painter turns the pool into gems.
  const Surface& painter = Shot("painter");
  EXPECT_TRUE(FlashShows(painter, "Abracadabra! Water into gems."));
  EXPECT_EQ(RowText(painter, 17, 10, 11), std::string(11, '\x04'));
  EXPECT_EQ(CellChar(painter, 15, 15), 5);

  // #put and #die: the fountain sprays gems around itself and vanishes; its push moved
  // the player out of the way of the western gem.
  const Surface& fountain = Shot("fountain");
  EXPECT_TRUE(FlashShows(fountain, "Splash! The fountain sprays gems and dries up."));
  EXPECT_EQ(PlayerAt(fountain), (Position{28, 6}));
  EXPECT_EQ(Counter(fountain, kGems), 9);
  for (const auto& [x, y] : {std::pair{30, 5}, {31, 6}, {30, 7}, {29, 6}}) EXPECT_EQ(CellChar(fountain, x, y), 4);
  EXPECT_EQ(CellChar(fountain, 30, 6), ' ');

  EXPECT_TRUE(FlashShows(Shot("rope"), "Ding, dong! Every bell hears the rope."));

  // A choice in the lever's window sends the gate a message.
  const Surface& lever = Shot("lever");
  EXPECT_EQ(WindowTitle(lever), Padded("Lever", 45));
  EXPECT_EQ(SelectedLine(lever), Padded("\x10 Pull the lever ", 42));
  const Surface& gate = Shot("gate");
  EXPECT_TRUE(FlashShows(gate, "The gate slides open."));
  EXPECT_EQ(CellChar(gate, 38, 21), '/');
  EXPECT_EQ(CellChar(gate, 46, 19), ' ');

  const Surface& keeper = Shot("keeper");
  EXPECT_EQ(WindowTitle(keeper), Padded("Keeper", 45));
  EXPECT_EQ(SelectedLine(keeper), Padded("\x10 Let everyone cheer! ", 42));
  const Surface& cheer = Shot("cheer");
  EXPECT_TRUE(FlashShows(cheer, "Hooray!"));
  EXPECT_EQ(PlayerAt(cheer), (Position{54, 19}));

  const Surface& end = Shot("end");
  EXPECT_EQ(Counter(end, kHealth), 113);
  EXPECT_EQ(Counter(end, kAmmo), 26);
  EXPECT_EQ(Counter(end, kTorches), 1);
  EXPECT_EQ(Counter(end, kGems), 13);
  EXPECT_EQ(Counter(end, kScore), 133);
}

TEST_F(DemoWalkthrough, BackOnTheTitleScreenTheBoardsCanBeBrowsed) {
  const Surface& back = Shot("back");
  EXPECT_EQ(RowText(back, 7, 61, 20), "  Pick a command:   ");
  EXPECT_EQ(CellChar(back, 14, 3), 201);
  // Up shows the next board, the courtyard, with its player where it left it.
  const Surface& browse = Shot("browse");
  EXPECT_EQ(RowText(browse, 1, 23, 15), " THE COURTYARD ");
  EXPECT_EQ(PlayerAt(browse), (Position{60, 12}));
  EXPECT_EQ(finalBoard_, 2);
}

}  // namespace
}  // namespace kelmo
