// Finding the rows a presented 640 x 350 picture changed, as the page does twice at every
// present (for the canvas and for the recent pictures): a picture equal to the one before,
// and one where six cells in rows far apart changed, as a board's creatures move.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/changed_rows.h"

namespace kelmo {
namespace {

void BM_TakeChangedRows(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  Surface picture;
  picture.Allocate(640, 350);
  std::vector<uint32_t> copy;
  ChangedRows changed;
  TakeChangedRows(picture, copy, changed);
  uint32_t colour = 0;
  for (auto _ : state) {
    if (moving) {
      ++colour;
      for (int cell = 0; cell < 6; ++cell)
        for (int y = 0; y < 14; ++y)
          for (int x = 0; x < 8; ++x) picture.SetPixel(cell * 104 + x, cell * 56 + y, colour);
    }
    TakeChangedRows(picture, copy, changed);
    benchmark::DoNotOptimize(changed.rows.data());
  }
}
BENCHMARK(BM_TakeChangedRows)->Arg(0)->Arg(1);

}  // namespace
}  // namespace kelmo
