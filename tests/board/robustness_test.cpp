#include <random>

#include "input/input.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

// Boards of random tiles and random stats, every field anything a world file could hold,
// stepped with random keys: nothing may read or write outside the grid or the stat table
// (the sanitizer build checks), and the current board always stays a board of the world.
TEST(SimulationRobustness, RandomBoardsAndStats) {
  std::mt19937 gen(12345);
  auto byte = [&] { return static_cast<uint8_t>(gen()); };
  auto word = [&] { return static_cast<int16_t>(gen()); };
  auto small = [&](int lo, int hi) { return static_cast<int16_t>(lo + static_cast<int>(gen() % (hi - lo + 1))); };
  const uint8_t keys[] = {0, KeyUp, KeyDown, KeyLeft, KeyRight, KeySpace, KeyT};
  for (int round = 0; round < 60; ++round) {
    MakeTestWorld(3);
    gWorld.Ammo = small(-2, 40);
    gWorld.Score = static_cast<int16_t>(32760 + gen() % 8);
    for (int k = 0; k < 8; ++k) gWorld.Keys[k] = gen() % 2 != 0;
    const bool wildRing = round % 3 == 0;
    for (int16_t board = 1; board <= 3; ++board) {
      Board& b = BoardAt(board);
      for (int y = 0; y < kGridHeight; ++y) {
        for (int x = 0; x < kGridWidth; ++x) {
          if (!InPlayArea(x, y) && !wildRing) continue;
          // Mostly the acting and pushable elements, some of everything else.
          const uint8_t common[] = {Empty, Empty, Empty, Boulder, SliderNS, SliderEW, Bomb, Player,
                                    Pusher, Lion, Tiger, Bullet, Water, Fake, Forest, Key, Door,
                                    Gem, Ammo, Torch, Object, MessageTimer, BoardEdge};
          b.Tiles[y][x] = Tile{gen() % 4 ? common[gen() % std::size(common)] : byte(), byte()};
        }
      }
      b.Info.ExitNorth = small(-2, 4);
      b.Info.ExitEast = small(-2, 4);
      b.Info.ExitSouth = small(-2, 4);
      b.Info.ExitWest = small(-2, 4);
      b.Info.MessageLength = word();
      const int live = round % 2 ? 256 : 150;
      for (int slot = 0; slot < live; ++slot) {
        Stat& s = b.Stats[slot];
        s.Active = gen() % 8 ? true : word() == -1;
        s.UnderElement = byte();
        s.UnderColour = byte();
        const bool wild = gen() % 5 == 0;
        s.X = wild ? word() : small(-1, 62);
        s.Y = wild ? word() : small(-1, 27);
        s.StepX = wild ? word() : small(-2, 2);
        s.StepY = wild ? word() : small(-2, 2);
        s.P1 = byte();
        s.P2 = byte();
        s.P3 = byte();
        s.ProgramLength = word();
        s.ProgramPos = word();
        s.ProgramIndex = word();
        s.Cycle = small(-1, 3);
        s.CycleCounter = word();
      }
    }
    for (int tick = 0; tick < 40; ++tick) {
      Hold({keys[gen() % std::size(keys)]});
      if (gen() % 3 == 0) gInput.KeyState[gen() % 2 ? KeyLeftShift : KeyRightShift] = 128;
      GameTick(gen() % 2 != 0);
      ASSERT_TRUE(IsBoardIndex(gWorld.CurrentBoard));
    }
    EXPECT_LE(gWorld.Score, 32767);
    EXPECT_GE(gWorld.Score, 32760);
  }
}

}  // namespace
}  // namespace kelmo::test
