// The look-up half of DrawBoard: the appearance of all 1500 cells of a board, once for a
// board of plain walls and lines and once for one where every cell needs its stat found.
#include <benchmark/benchmark.h>

#include "board/board_view.h"
#include "world/world.h"

namespace kelmo {
namespace {

void FillBoard(bool withStats) {
  gWorld = World{};
  gWorld.BoardCount = 1;
  gWorld.Boards.resize(2);
  Board& b = gWorld.Boards[1];
  for (int y = 1; y <= kBoardHeight; ++y)
    for (int x = 1; x <= kBoardWidth; ++x)
      b.Tiles[y][x] = {static_cast<uint8_t>(withStats ? Object : ((x + y) % 2 ? Line : Normal)), 14};
  if (withStats) {
    // 150 live stats, none of them on the cells looked at last, so most look-ups scan them all.
    for (int s = 0; s < 150; ++s) b.Stats[s] = Stat{.Active = true, .X = static_cast<int16_t>(s % 60 + 1),
                                                     .Y = static_cast<int16_t>(25 - s / 60)};
  }
}

void BM_BoardAppearance(benchmark::State& state) {
  FillBoard(state.range(0) != 0);
  for (auto _ : state) {
    unsigned sum = 0;
    for (int16_t x = 1; x <= kBoardWidth; ++x)
      for (int16_t y = 1; y <= kBoardHeight; ++y) sum += TileAppearance(1, x, y, 0).character;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBoardWidth * kBoardHeight);
}
BENCHMARK(BM_BoardAppearance)->Arg(0)->Arg(1);

}  // namespace
}  // namespace kelmo
