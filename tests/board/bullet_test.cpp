/*
 * Fires a bullet east from (10, 8) and checks what one tick does to the cell at (11, 8). The
 * bullet either moves on, putting back what it covered, or ends there; what it hits then stays, or
 * is removed, with points for a lion or tiger. P1 names the shooter, and 0 is the player, whose
 * bullets kill those two. Tests that loop over cases rebuild the world each time, so that score,
 * stats and tiles do not carry over.
 */
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using BulletTest = SimTest;

// A bullet in slot 5 at (10, 8) flying east, fired by `shooter`.
Stat& Fire(uint8_t shooter = 0) {
  Stat& bullet = PutStat(1, 5, 10, 8, Bullet, 15);
  bullet.StepX = 1;
  bullet.P1 = shooter;
  return bullet;
}

TEST_F(BulletTest, FliesOverEmptyAndWaterRestoringThem) {
  Put(1, 11, 8, Water, 0x9F);
  Put(1, 12, 8, Empty, 0x03);
  const Stat& bullet = Fire();
  // Rewrites the tile only, after Fire has made the stat, so the colour seen later must come from
  // the tile.
  Put(1, 10, 8, Bullet, 0x0C);  // its own colour travels with it
  GameTick(0);
  // The start cell comes back in colour 0, unlike the colour 15 left where a target is erased.
  EXPECT_EQ(TileAt(1, 10, 8), (Tile{Empty, 0}));
  EXPECT_EQ(TileAt(1, 11, 8), (Tile{Bullet, 0x0C}));
  GameTick(0);
  EXPECT_EQ(TileAt(1, 11, 8), (Tile{Water, 0x9F}));
  EXPECT_EQ(TileAt(1, 12, 8), (Tile{Bullet, 0x0C}));
  EXPECT_EQ(bullet.UnderColour, 0x03);
  EXPECT_EQ(bullet.X, 12);
}

TEST_F(BulletTest, StopsAtEverythingElseLeavingItUnchanged) {
  for (const uint8_t target : {Player, Breakable, Normal, Bullet, Boulder, Gem, BoardEdge}) {
    MakeTestWorld(1);
    Put(1, 11, 8, target, 0x0A);
    const Stat& bullet = Fire();
    GameTick(0);
    EXPECT_FALSE(bullet.Active) << int(target);
    EXPECT_EQ(TileAt(1, 10, 8), (Tile{Empty, 0}));
    EXPECT_EQ(TileAt(1, 11, 8), (Tile{target, 0x0A}));
  }
}

TEST_F(BulletTest, PlayersBulletKillsLionsAndTigers) {
  struct Case {
    uint8_t element;
    bool withStat;
    uint8_t shooter;
    int16_t score;
    Tile after;
  };
  // Prey with a stat gives back the floor it covered, here Fake in 0x0E; prey without one leaves
  // Empty in 15. In the last case the shooter is 1, so the lion survives and nothing is scored.
  const Case cases[] = {
      {Lion, true, 0, 1, {Fake, 0x0E}},
      {Tiger, true, 0, 2, {Fake, 0x0E}},
      {Tiger, false, 0, 2, {Empty, 15}},
      {Lion, true, 1, 0, {Lion, 0x0C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.element));
    MakeTestWorld(1);
    if (c.withStat) {
      Stat& prey = PutStat(1, 7, 11, 8, c.element, 0x0C);
      // Cycle 0 holds the prey at (11, 8), where the bullet arrives.
      prey.Cycle = 0;
      prey.UnderElement = Fake;
      prey.UnderColour = 0x0E;
    } else {
      Put(1, 11, 8, c.element, 0x0C);
    }
    const Stat& bullet = Fire(c.shooter);
    GameTick(0);
    EXPECT_FALSE(bullet.Active);
    EXPECT_EQ(TileAt(1, 10, 8), (Tile{Empty, 0}));
    EXPECT_EQ(TileAt(1, 11, 8), c.after);
    EXPECT_EQ(gWorld.Score, c.score);
    if (c.withStat) {
      // Only the surviving lion has a score of 0, so the score also tells whether the stat should
      // still be active.
      EXPECT_EQ(BoardAt(1).Stats[7].Active, c.score == 0);
    }
  }
}

TEST_F(BulletTest, ObjectsWithoutAStatAreErased) {
  Put(1, 11, 8, Object, 0x0F);
  const Stat& bullet = Fire(3);  // any shooter
  GameTick(0);
  EXPECT_FALSE(bullet.Active);
  EXPECT_EQ(TileAt(1, 11, 8), (Tile{Empty, 15}));

  // An object with a stat, locked or not, stays; the bullet is gone.
  for (const uint8_t lock : {0, 1}) {
    MakeTestWorld(1);
    Stat& object = PutStat(1, 3, 11, 8, Object, 0x0F);
    object.Cycle = 0;
    object.P2 = lock;
    const Stat& b = Fire();
    GameTick(0);
    EXPECT_FALSE(b.Active);
    EXPECT_EQ(TileAt(1, 11, 8), (Tile{Object, 0x0F}));
    EXPECT_TRUE(object.Active);
  }
}

TEST_F(BulletTest, StepsBeyondTheAreaEndTheFlight) {
  // From column 10, a step of 51 lands on 61, the first column past the area, and -10 lands on 0,
  // the border. The extremes test the arithmetic: 10 + 32767 is 32777, which does not fit in an
  // int16_t, and must still end the flight.
  for (const int16_t step : {51, -10, 32767, -32768}) {
    MakeTestWorld(1);
    Stat& bullet = Fire();
    bullet.StepX = step;
    bullet.StepY = step;
    GameTick(0);
    EXPECT_FALSE(bullet.Active) << step;
    EXPECT_EQ(TileAt(1, 10, 8), (Tile{Empty, 0}));
  }
}

}  // namespace
}  // namespace kelmo::test
