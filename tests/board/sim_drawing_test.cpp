// What the behaviours draw: changed cells, sidebar counters and key cells, flash messages.
#include "input/input.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using SimDrawingTest = SimTest;

TEST_F(SimDrawingTest, PickUpsRedrawBothCellsAndTheirCounters) {
  gWorld.Health = 100;
  gWorld.Gems = -5;
  Put(1, kPlayerX + 1, kPlayerY, Gem, 0x0B);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(Drawn(kPlayerX, kPlayerY).character, ' ');
  EXPECT_EQ(Drawn(kPlayerX + 1, kPlayerY).character, 2);
  EXPECT_EQ(Drawn(kPlayerX + 1, kPlayerY).attribute, 31);
  EXPECT_EQ(DrawnText(73, 7, 5), " 101 ");
  EXPECT_EQ(DrawnText(73, 10, 4), "-4 ?");
  EXPECT_EQ(DrawnText(73, 11, 4), " 10 ");
  EXPECT_EQ(Drawn(73, 11).attribute, 30);
  EXPECT_FALSE(Drawn(73, 8).drawn);  // ammo untouched
}

TEST_F(SimDrawingTest, KeyCellsWhenTakenAndUsed) {
  Put(1, kPlayerX + 1, kPlayerY, Key, 0x0C);  // red key, 4
  Put(1, kPlayerX + 2, kPlayerY, Door, 0x4F);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(Drawn(76, 12).character, 12);
  EXPECT_EQ(Drawn(76, 12).attribute, 28);
  GameTick(0);
  EXPECT_EQ(Drawn(76, 12).character, ' ');
  EXPECT_EQ(Drawn(76, 12).attribute, 30);
}

TEST_F(SimDrawingTest, ShotAtAWallStillRedrawsAmmo) {
  gWorld.Ammo = 3;
  Put(1, kPlayerX + 1, kPlayerY, Normal);
  Hold({KeyLeftShift, KeyRight});
  GameTick(0);
  EXPECT_EQ(DrawnText(73, 8, 3), " 3 ");
  ForgetDrawing();
  gWorld.Ammo = 0;
  GameTick(0);
  EXPECT_FALSE(Drawn(73, 8).drawn);
}

TEST_F(SimDrawingTest, TitleModeHidesTheStepperButMoveTileShowsThePlayer) {
  Hold({KeyRight});
  GameTick(-1);
  EXPECT_EQ(BoardAt(1).Stats[0].X, kPlayerX + 1);  // moves as in play
  EXPECT_EQ(Drawn(kPlayerX + 1, kPlayerY).character, ' ');
  EXPECT_EQ(Drawn(kPlayerX + 1, kPlayerY).attribute, 7);
  // A pusher shoving the player on the title screen draws it visible.
  Hold({});
  ForgetDrawing();
  Stat& pusher = PutStat(1, 1, kPlayerX, kPlayerY, Pusher, 0x0E);
  pusher.StepX = 1;
  GameTick(-1);
  EXPECT_EQ(Drawn(kPlayerX + 2, kPlayerY).character, 2);
  EXPECT_EQ(Drawn(kPlayerX + 1, kPlayerY).character, 16);  // the pusher, facing east
}

TEST_F(SimDrawingTest, BulletKillRedrawsScoreAndBombShowsItsCountdown) {
  Stat& bullet = PutStat(1, 5, 10, 8, Bullet, 15);
  bullet.StepX = 1;
  Put(1, 11, 8, Tiger, 0x0B);
  Stat& bomb = PutStat(1, 6, 20, 20, Bomb, 0x0F);
  bomb.P1 = 9;
  GameTick(0);
  EXPECT_EQ(DrawnText(73, 11, 3), " 2 ");
  EXPECT_EQ(Drawn(11, 8).character, ' ');
  EXPECT_EQ(Drawn(20, 20).character, '8');
}

TEST_F(SimDrawingTest, CrossingDrawsTheWholeNewBoard) {
  // The board entered is drawn with its player visible, on the title screen too.
  for (const bool titleMode : {0, -1}) {
    SCOPED_TRACE(titleMode);
    MakeTestWorld(2);
    BoardAt(1).Info.ExitEast = 2;
    PlacePlayer(1, 60, 12);
    Put(2, 33, 3, Gem, 0x0B);
    Hold({KeyRight});
    GameTick(titleMode);
    EXPECT_EQ(Drawn(1, 12).character, 2);
    EXPECT_EQ(Drawn(33, 3).character, 4);
    EXPECT_TRUE(Drawn(60, 25).drawn);
    EXPECT_EQ(Drawn(60, 12).character, ' ');  // board 2 has nothing there
  }
}

TEST_F(SimDrawingTest, TorchMessageShowsInTheSameTick) {
  // The timer takes slot 1, after the player's slot 0 in the walk: drawn at once.
  Put(1, kPlayerX + 1, kPlayerY, Torch, 0x06);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(DrawnText(7, 25, 46), " Torch - Used for lighting in the underground ");
  EXPECT_EQ(Drawn(7, 25).attribute, 11);
  EXPECT_EQ(DrawnText(73, 9, 3), " 1 ");
}

TEST_F(SimDrawingTest, MessageRowClearsPassTheirHidePlayerFlag) {
  // On the title screen the timer's expiry hides the player in row 25 ...
  PlacePlayer(1, 10, 25);
  ShowFlashMessage("a longer message", 1);
  Ticks(30, -1);
  ForgetDrawing();
  GameTick(-1);
  EXPECT_FALSE(BoardAt(1).Stats[1].Active);
  EXPECT_EQ(Drawn(10, 25).character, ' ');
  // ... while a shorter message clears the row with the player shown.
  ShowFlashMessage("a longer message", 1);
  ForgetDrawing();
  ShowFlashMessage("short", 1);
  EXPECT_EQ(Drawn(10, 25).character, 2);
}

TEST_F(SimDrawingTest, FlashMessagePlacementAndClearing) {
  struct Case {
    std::string text;
    int column;
    std::string shown;
  };
  const Case cases[] = {
      {"abc", 28, " abc "},
      {"", 29, "  "},
      {std::string(55, 'x'), 2, " " + std::string(55, 'x') + " "},
      {std::string(60, 'y'), 1, std::string(55, 'y') + "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    MakeTestWorld(1);
    ShowFlashMessage(c.text, 1);
    GameTick(0);
    EXPECT_EQ(DrawnText(c.column, 25, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_FALSE(Drawn(c.column - 1, 25).drawn);
    EXPECT_FALSE(Drawn(c.column + static_cast<int>(c.shown.size()), 25).drawn);
    EXPECT_EQ(Drawn(c.column, 25).attribute, 11);  // P2 30: 30 mod 7 + 9
    GameTick(0);
    EXPECT_EQ(Drawn(c.column, 25).attribute, 10);
  }
  // Expiry redraws the board's row 25, columns 1 to 59.
  Put(1, 5, 25, Gem, 0x0B);
  ForgetDrawing();
  Ticks(29);
  EXPECT_EQ(Drawn(5, 25).character, 4);
  EXPECT_EQ(Drawn(59, 25).character, ' ');
  EXPECT_FALSE(Drawn(60, 25).drawn);
}

TEST_F(SimDrawingTest, AShorterMessageClearsTheRowAtOnce) {
  ShowFlashMessage("a much longer message", 1);
  GameTick(0);
  ForgetDrawing();
  ShowFlashMessage("short", 1);
  EXPECT_EQ(DrawnText(1, 25, 59), std::string(59, ' '));
  ForgetDrawing();
  ShowFlashMessage("longer than short", 1);  // as long or longer: nothing cleared
  EXPECT_FALSE(Drawn(1, 25).drawn);
  EXPECT_EQ(BoardAt(1).Stats[1].P2, 31);
}

}  // namespace
}  // namespace kelmo::test
