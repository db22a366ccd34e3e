#include "input/input.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using GameTickTest = SimTest;

TEST_F(GameTickTest, KeyPriorityAndShift) {
  struct Case {
    std::initializer_list<uint8_t> keys;
    int lastKey;
    bool shift;
  };
  const Case cases[] = {
      {{}, 0, false},
      {{KeyLeft, KeyUp}, KeyUp, false},
      {{KeyRight, KeyDown}, KeyDown, false},
      {{KeyT, KeySpace, KeyRight}, KeyRight, false},
      {{KeyT, KeySpace}, KeySpace, false},
      {{KeyLeftShift}, 0, true},
      {{KeyRightShift, KeyLeft}, KeyLeft, true},
  };
  for (const Case& c : cases) {
    Hold(c.keys);
    GameTick(0);
    EXPECT_EQ(gSimulation.LastKey, c.lastKey);
    EXPECT_EQ(gSimulation.ShiftHeld, c.shift);
  }
  // Only the unshifted Right arrow moved the player; Shift with Left had no ammo to fire.
  EXPECT_EQ(BoardAt(1).Stats[0].X, kPlayerX + 1);
}

TEST_F(GameTickTest, CycleActiveAndCounters) {
  // A pusher moving east on each of its turns shows when it acted.
  Stat& every3 = PutStat(1, 1, 5, 3, Pusher);
  every3.StepX = 1;
  every3.Cycle = 3;
  Stat& never = PutStat(1, 2, 5, 5, Pusher);
  never.StepX = 1;
  never.Cycle = 0;
  Stat& odd = PutStat(1, 3, 5, 7, Pusher);
  odd.StepX = 1;
  odd.Active = false;  // a free slot is skipped whatever it holds
  Stat& late = PutStat(1, 4, 5, 9, Pusher);
  late.StepX = 1;
  late.Cycle = 2;
  late.CycleCounter = 30000;  // loaded above its cycle: acts at once

  const auto& stats = BoardAt(1).Stats;
  std::vector<int> xs;
  for (int t = 1; t <= 9; ++t) {
    GameTick(0);
    xs.push_back(stats[1].X);
  }
  EXPECT_EQ(xs, (std::vector<int>{5, 5, 6, 6, 6, 7, 7, 7, 8}));
  EXPECT_EQ(stats[2].X, 5);
  EXPECT_EQ(stats[2].CycleCounter, 0);
  EXPECT_EQ(stats[3].X, 5);
  EXPECT_EQ(stats[4].X, 5 + 1 + 4);  // tick 1, then ticks 3, 5, 7, 9
}

TEST_F(GameTickTest, PusherStepSumZeroNeverMoves) {
  Stat& p = PutStat(1, 1, 10, 10, Pusher);
  p.StepX = 1;
  p.StepY = -1;
  Ticks(5);
  EXPECT_EQ(BoardAt(1).Stats[1].X, 10);
  EXPECT_EQ(BoardAt(1).Stats[1].Y, 10);
}

TEST_F(GameTickTest, PusherPushesRowAndPlayerUntilBlocked) {
  PlacePlayer(1, 13, 5);
  Put(1, 12, 5, Boulder, 7);
  Stat& p = PutStat(1, 1, 11, 5, Pusher, 14);
  p.StepX = 1;
  BoardAt(1).Stats[0].UnderColour = 0x22;
  Ticks(1);
  EXPECT_EQ(TileAt(1, 11, 5), (Tile{Empty, 0}));  // the pusher's under tile
  EXPECT_EQ(TileAt(1, 12, 5), (Tile{Pusher, 14}));
  EXPECT_EQ(TileAt(1, 13, 5), (Tile{Boulder, 7}));
  EXPECT_EQ(TileAt(1, 14, 5), (Tile{Player, 31}));
  const Stat& player = BoardAt(1).Stats[0];
  EXPECT_EQ(player.X, 14);
  // The player's old under tile stays behind, the Empty it entered is its new one.
  EXPECT_EQ(player.UnderElement, Empty);
  EXPECT_EQ(player.UnderColour, 0);
  EXPECT_EQ(BoardAt(1).Stats[1].X, 12);
  // Against the edge the whole row stops.
  Ticks(100);
  EXPECT_EQ(TileAt(1, 60, 5).Element, Player);
  EXPECT_EQ(TileAt(1, 59, 5).Element, Boulder);
  EXPECT_EQ(TileAt(1, 58, 5).Element, Pusher);
  EXPECT_EQ(TileAt(1, 61, 5).Element, BoardEdge);
}

TEST_F(GameTickTest, StatsOutsideThePlayingAreaDoNothing) {
  // Stats anywhere a world file may put them, with steps of any size, in all 256 slots.
  Board& b = BoardAt(1);
  const int16_t positions[][2] = {{-5, 3}, {62, 3}, {3, 27}, {32767, -32768}, {0, 5}, {61, 26}};
  int slot = 1;
  for (int i = 0; i < 255; ++i, ++slot) {
    Stat& s = b.Stats[slot];
    s = Stat{};
    s.Active = true;
    s.Cycle = 1;
    s.X = positions[i % 6][0];
    s.Y = positions[i % 6][1];
    s.StepX = static_cast<int16_t>(i % 2 ? 30000 : -1);
    s.StepY = static_cast<int16_t>(i % 3 ? -30000 : 1);
    s.P1 = static_cast<uint8_t>(i);
  }
  b.Stats[0].StepX = 32767;
  // Pushers, bullets and creatures with wild steps in the playing area too.
  Stat& pusher = PutStat(1, 200, 2, 2, Pusher);
  pusher.StepX = -2;
  Stat& bullet = PutStat(1, 201, 58, 3, Bullet);
  bullet.StepX = 5;
  Stat& tiger = PutStat(1, 202, 60, 25, Tiger);
  tiger.StepX = 100;
  Stat& bomb = PutStat(1, 203, 59, 24, Bomb);
  bomb.P1 = 255;
  for (const int16_t cell : {0, 61}) Put(1, cell, 5, Player, 31);
  Hold({KeyRight});
  Ticks(300);
  EXPECT_EQ(b.Stats[200].X, 2);
  EXPECT_EQ(TileAt(1, 58, 3).Element, Empty);  // the bullet vanished at the edge
  EXPECT_FALSE(b.Stats[201].Active);
  EXPECT_FALSE(b.Stats[203].Active);  // the big countdown ran out
  EXPECT_EQ(TileAt(1, 61, 5).Element, Player);
}

TEST_F(GameTickTest, MessageTimerCountsDownColoursAndExpires) {
  ShowFlashMessage("hi", 1);
  const Stat& timer = BoardAt(1).Stats[1];
  ASSERT_TRUE(timer.Active);
  std::vector<int> p2;
  for (int t = 0; t < 31; ++t) {
    GameTick(0);
    p2.push_back(timer.P2);
  }
  EXPECT_EQ(p2.front(), 30);
  EXPECT_EQ(p2[29], 1);
  EXPECT_EQ(p2.back(), 0);
  EXPECT_FALSE(timer.Active);
  EXPECT_EQ(TileAt(1, 0, 0).Element, MessageTimer);  // the tile stays

  // A timer loaded with nothing left is expired at its first turn.
  Stat& spent = PutStat(1, 2, 0, 0, MessageTimer, 0);
  spent.P2 = 0;
  GameTick(0);
  EXPECT_FALSE(spent.Active);
}

TEST_F(GameTickTest, InvalidCurrentBoardIsNotStepped) {
  gWorld.CurrentBoard = 7;
  GameTick(0);
  gWorld.CurrentBoard = 0;
  GameTick(0);
  EXPECT_EQ(BoardAt(1).Stats[0].CycleCounter, 0);
}

}  // namespace
}  // namespace kelmo::test
