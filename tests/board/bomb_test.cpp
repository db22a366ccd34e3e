/*
 * Steps bombs through their countdown, one game tick at a time, and compares the board's tiles
 * with what stood there before. P1 is the whole state: 0 is unlit, and any other value drops by
 * one per tick. The tick that brings it to 1 fills the blast rectangle with breakable walls, and
 * the tick that brings it to 0 clears them and retires the bomb. The colour test also depends on
 * the random generator it shares with the game, so it reseeds before the tick to compare draws.
 */
#include "board/random.h"
#include "sim_fixture.h"

#include <set>
#include <vector>

namespace kelmo::test {
namespace {

using BombTest = SimTest;

constexpr int kBombX = 20;
constexpr int kBombY = 12;

// The rectangle is 15 columns by 9 rows: columns 13 to 27 and rows 8 to 16 here, well inside the
// 60 by 25 board, so that no edge clips it.
bool InBlast(int x, int y) { return x >= kBombX - 7 && x <= kBombX + 7 && y >= kBombY - 4 && y <= kBombY + 4; }

TEST_F(BombTest, UnlitBombNeverChanges) {
  Stat& bomb = PutStat(1, 1, kBombX, kBombY, Bomb, 0x0E);
  Ticks(50);
  EXPECT_EQ(bomb.P1, 0);
  EXPECT_TRUE(bomb.Active);
  EXPECT_EQ(TileAt(1, kBombX, kBombY), (Tile{Bomb, 0x0E}));
}

TEST_F(BombTest, BlastTimeline) {
  Stat& bomb = PutStat(1, 1, kBombX, kBombY, Bomb, 0x0E);
  // From 9, seven ticks lead to 2, the eighth is the blast and the ninth the clean-up.
  bomb.P1 = 9;
  bomb.UnderElement = Fake;
  PlacePlayer(1, kBombX + 3, kBombY + 2);
  Put(1, kBombX - 7, kBombY - 4, Breakable, 0x01);  // corner of the rectangle
  Put(1, kBombX - 8, kBombY, Breakable, 0x01);      // just outside
  Put(1, kBombX + 1, kBombY, Normal, 0x0E);
  Put(1, kBombX - 1, kBombY, Gem, 0x0D);
  Put(1, kBombX, kBombY + 1, Object, 0x0F);
  // Cycle 0 keeps the lion from moving, so its cell can be compared with the snapshot.
  PutStat(1, 2, kBombX, kBombY - 1, Lion, 0x0C).Cycle = 0;
  // This must be a copy, not a reference: it is the state before the blast against which both
  // later sweeps compare.
  const Board before = BoardAt(1);

  std::vector<int> countdown;
  for (int t = 0; t < 7; ++t) {
    GameTick(0);
    countdown.push_back(bomb.P1);
  }
  EXPECT_EQ(countdown, (std::vector<int>{8, 7, 6, 5, 4, 3, 2}));

  GameTick(0);  // blast
  EXPECT_EQ(bomb.P1, 1);
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 60; ++x) {
      const Tile& was = before.Tiles[y][x];
      const Tile& now = TileAt(1, x, y);
      if (InBlast(x, y) && (was.Element == Empty || was.Element == Breakable)) {
        EXPECT_EQ(now.Element, Breakable) << x << "," << y;
        EXPECT_GE(now.Colour, 9);
        EXPECT_LE(now.Colour, 15);
      } else {
        EXPECT_EQ(now, was) << x << "," << y;
      }
    }
  }

  GameTick(0);  // clean-up
  EXPECT_EQ(bomb.P1, 0);
  EXPECT_FALSE(bomb.Active);
  EXPECT_EQ(TileAt(1, kBombX, kBombY), (Tile{Empty, 15}));  // not the Fake it covered
  for (int y = 1; y <= 25; ++y) {
    for (int x = 1; x <= 60; ++x) {
      if (x == kBombX && y == kBombY) continue;
      const Tile& was = before.Tiles[y][x];
      const Tile& now = TileAt(1, x, y);
      // Judged by what stood there before the blast, so the wall placed at the corner (13, 8) is
      // cleared too, while the one at (12, 12), one column outside, stays.
      if (InBlast(x, y) && (was.Element == Empty || was.Element == Breakable)) {
        EXPECT_EQ(now, (Tile{Empty, 15})) << x << "," << y;
      } else {
        EXPECT_EQ(now, was) << x << "," << y;
      }
    }
  }
  Ticks(5);
  EXPECT_FALSE(bomb.Active);
}

TEST_F(BombTest, CornerBlastDrawsOneColourPerCellInOrder) {
  Stat& bomb = PutStat(1, 1, 1, 1, Bomb, 0x0E);
  bomb.P1 = 2;
  SeedRandom(5);
  std::vector<double> draws;
  // Draws 0 to 39 belong to the 40 blasted cells; the 41st, draws[40], is what the generator must
  // give next if the blast took exactly one per cell.
  for (int i = 0; i < 41; ++i) draws.push_back(Rnd());
  SeedRandom(5);
  GameTick(0);
  // Columns 1..8, rows 1..5: 40 cells, the bomb's own cell first.
  EXPECT_EQ(Rnd(), draws[40]);
  // Each blasted cell becomes a wall in a bright colour (9 to 15) of its own random draw,
  // so the blast shows several colours.
  std::vector<int> colours;
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 8; ++x)
      if (TileAt(1, x, y).Element == Breakable) colours.push_back(TileAt(1, x, y).Colour);
  ASSERT_GT(colours.size(), 20u);
  for (const int colour : colours) {
    EXPECT_GE(colour, 9);
    EXPECT_LE(colour, 15);
  }
  EXPECT_GE(std::set<int>(colours.begin(), colours.end()).size(), 4u);
  // The first cells beyond the blast on the right and below, then the border on the left, which
  // the clipped rectangle must not overwrite.
  EXPECT_EQ(TileAt(1, 9, 1).Element, Empty);
  EXPECT_EQ(TileAt(1, 1, 6).Element, Empty);
  EXPECT_EQ(TileAt(1, 0, 1).Element, BoardEdge);
}

TEST_F(BombTest, LoadedCountdownsCarryOn) {
  Stat& three = PutStat(1, 1, 10, 5, Bomb);
  three.P1 = 3;
  Stat& big = PutStat(1, 2, 40, 20, Bomb);
  big.P1 = 200;  // only a world file can do this: it counts down like any other
  Ticks(3);
  EXPECT_FALSE(three.Active);
  // The big bomb went from 200 to 197 in the first three ticks; 196 more bring it to 1, its blast.
  Ticks(196);
  EXPECT_EQ(big.P1, 1);
  EXPECT_EQ(TileAt(1, 40, 21).Element, Breakable);
  GameTick(0);
  EXPECT_FALSE(big.Active);
  EXPECT_EQ(TileAt(1, 40, 21).Element, Empty);
}

}  // namespace
}  // namespace kelmo::test
