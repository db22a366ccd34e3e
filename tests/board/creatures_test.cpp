#include "board/random.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using CreaturesTest = SimTest;

// The direction the next action will draw, read from a copy of the generator's sequence.
int NextDirection(double seed) {
  SeedRandom(seed);
  const int r = RandomBelow(4);
  SeedRandom(seed);
  return r;
}

// Seeds the generator so that the next draw picks direction r.
void SeedFor(int r) {
  for (double seed = 1;; ++seed) {
    if (NextDirection(seed) == r) return;
  }
}

TEST_F(CreaturesTest, StepsInTheDrawnDirectionOntoEmptyOrFake) {
  const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int r = 0; r < 4; ++r) {
    for (const uint8_t element : {Lion, Tiger}) {
      MakeTestWorld(1);
      Stat& lion = PutStat(1, 2, 20, 10, element, 0x0C);
      lion.UnderElement = Fake;
      lion.UnderColour = 0x0E;
      Put(1, 20 + steps[r][0], 10 + steps[r][1], Empty, 0x01);
      SeedFor(r);
      GameTick(0);
      EXPECT_EQ(lion.X, 20 + steps[r][0]);
      EXPECT_EQ(lion.Y, 10 + steps[r][1]);
      EXPECT_EQ(TileAt(1, lion.X, lion.Y), (Tile{element, 0x0C}));
      EXPECT_EQ(TileAt(1, 20, 10), (Tile{Fake, 0x0E}));  // the fake wall is back
      EXPECT_EQ(lion.UnderColour, 0x01);
    }
  }
}

TEST_F(CreaturesTest, BlockedOrAtTheEdgeStaysAndDrawsOnce) {
  // Surrounded by everything it may not enter: another lion, the player, an item, a wall.
  Stat& lion = PutStat(1, 2, 20, 10, Lion, 0x0C);
  PutStat(1, 3, 20, 11, Tiger, 0x0B).Cycle = 0;
  PlacePlayer(1, 20, 9);
  Put(1, 21, 10, Gem);
  Put(1, 19, 10, Normal);
  for (int r = 0; r < 4; ++r) {
    SeedFor(r);
    GameTick(0);
    EXPECT_EQ(lion.X, 20);
    EXPECT_EQ(lion.Y, 10);
  }
  // Exactly one number is drawn per action, moved or not.
  SeedRandom(9);
  Rnd();
  const double second = Rnd();
  SeedRandom(9);
  GameTick(0);
  EXPECT_EQ(Rnd(), second);

  // In row 25 a downward draw is not replaced by another direction.
  MakeTestWorld(1);
  Stat& low = PutStat(1, 2, 20, 25, Lion, 0x0C);
  SeedFor(0);
  GameTick(0);
  EXPECT_EQ(low.Y, 25);
  EXPECT_EQ(low.X, 20);
}

}  // namespace
}  // namespace kelmo::test
