// One game tick on a busy board: 150 live stats (the player, pushers, bullets, lions,
// tigers and counting bombs), drawn through the real display on the headless backend.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "board/random.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr int kKinds = 5;
constexpr int kPerKind = 30;  // 1 player + 30 pushers, bullets, lions, tigers + 29 bombs = 150

// Fills board 1 with the busy layout at random free cells; the same layout every call.
Board BusyBoard() {
  Board b = EmptyBoard();
  SeedRandom(7);
  auto place = [&](int slot, uint8_t element, uint8_t colour) -> Stat& {
    int x = 0;
    int y = 0;
    do {
      x = RandomBelow(kBoardWidth) + 1;
      y = RandomBelow(kBoardHeight) + 1;
    } while (b.Tiles[y][x].Element != Empty);
    b.Tiles[y][x] = Tile{element, colour};
    Stat& s = b.Stats[slot];
    s.Active = true;
    s.X = static_cast<int16_t>(x);
    s.Y = static_cast<int16_t>(y);
    s.Cycle = 1;
    return s;
  };
  place(0, Player, 31);
  const int16_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const uint8_t kinds[kKinds] = {Pusher, Bullet, Lion, Tiger, Bomb};
  int slot = 1;
  for (int k = 0; k < kKinds; ++k) {
    for (int i = 0; i < kPerKind && slot < kCreatableSlots; ++i, ++slot) {
      Stat& s = place(slot, kinds[k], 0x0F);
      s.StepX = steps[i % 4][0];
      s.StepY = steps[i % 4][1];
      if (kinds[k] == Bomb) s.P1 = static_cast<uint8_t>(i % 9 + 1);
    }
  }
  // Boulders for the pushers to shove.
  for (int i = 0; i < 100; ++i) {
    const int x = RandomBelow(kBoardWidth) + 1;
    const int y = RandomBelow(kBoardHeight) + 1;
    if (b.Tiles[y][x].Element == Empty) b.Tiles[y][x] = Tile{Boulder, 0x07};
  }
  return b;
}

void BM_GameTickBusyBoard(benchmark::State& state) {
  HeadlessPlatform platform(BenchConfig());
  if (!StartHeadless(platform, state)) return;
  const Board busy = BusyBoard();
  OneBoardWorld(busy);

  int ticks = 0;
  for (auto _ : state) {
    GameTick(0);
    state.PauseTiming();
    // The screen presents after every tick; every 64 ticks the board starts busy again.
    PresentFrame();
    if (++ticks % 64 == 0) gWorld.Boards[1] = busy;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
  StopDisplay();
  SetPlatform(nullptr);
}
BENCHMARK(BM_GameTickBusyBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelmo
