// One game tick on a board of 150 objects (slots 1..150, the player in slot 0), each using
// its whole budget of 32 units every turn, drawn through the real display on the headless
// backend. Arg 0: statements of one unit each (lock, unlock, comments, labels, jumps);
// arg 1: every unit a board-wide #change that finds and redraws 10 cells.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "board/board_view.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "object/object.h"
#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr int kObjects = 150;

const char* const kPrograms[] = {
    "@busy\r:loop\r#lock\r#unlock\r'a comment\r:mark\r#loop\r",
    "@changer\r:loop\r#change gem fake\r#change fake gem\r#loop\r",
};

Board BusyObjectBoard(const std::string& program) {
  Board b = EmptyBoard();
  b.Tiles[25][30] = Tile{Player, 0x1F};
  b.Stats[0] = Stat{.Active = true, .X = 30, .Y = 25, .Cycle = 1};
  for (int i = 0; i < kObjects; ++i) {
    const auto x = static_cast<int16_t>(2 + (i % 15) * 4);
    const auto y = static_cast<int16_t>(2 + (i / 15) * 2);
    b.Tiles[y][x] = Tile{Object, 0x0E};
    b.Stats[i + 1] = Stat{.Active = true,
                          .X = x,
                          .Y = y,
                          .P1 = 2,
                          .ProgramLength = static_cast<int16_t>(program.size()),
                          .ProgramPos = 1,
                          .ProgramIndex = 1,
                          .Cycle = 1};
  }
  for (int i = 0; i < 10; ++i) b.Tiles[24][4 + 5 * i] = Tile{Gem, 0x0D};
  return b;
}

void BM_GameTickBusyObjects(benchmark::State& state) {
  HeadlessPlatform platform(BenchConfig());
  if (!StartHeadless(platform, state)) return;
  const std::string program = kPrograms[state.range(0)];
  OneBoardWorld(BusyObjectBoard(program));
  gWorld.ProgramTexts.push_back(program);
  // One turn first, to make sure it spends the whole budget and shows nothing.
  RunObject(1, 1);
  if (gObject.CommandBudget > 0 || gObject.MessageLineCount != 0 || gWorld.Boards[1].Stats[1].ProgramPos <= 0) {
    state.SkipWithError("an object turn did not spend its whole budget");
  }
  gWorld.Boards[1] = BusyObjectBoard(program);
  ClearScreen();
  DrawBoard(1, 0);
  PresentFrame();

  for (auto _ : state) {
    GameTick(0);
    state.PauseTiming();
    PresentFrame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);  // object turns
  StopDisplay();
  SetPlatform(nullptr);
}
BENCHMARK(BM_GameTickBusyObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelmo
