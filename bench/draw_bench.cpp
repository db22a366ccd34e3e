// A board-sized frame: 1500 DrawCell calls and the PresentFrame that shows them and
// brings the other buffer up to date, against a plain loop storing the pixels that
// drawing without any bookkeeping would write (1500 x 112 for the drawing, as many again
// for the replay).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/text_screen.h"
#include "platform/headless/headless_platform.h"

namespace kelmo {
namespace {

constexpr int kCells = 1500;  // a 60 x 25 board
constexpr int kPixelsPerCell = 8 * 14;

struct Display {
  HeadlessPlatform platform{[] {
    HeadlessConfig config;
    return config;
  }()};
  Display() {
    SetPlatform(&platform);
    StartDisplay();
    ClearScreen();
  }
  ~Display() {
    StopDisplay();
    SetPlatform(nullptr);
  }
};

// Two boards that differ in every cell, character and attribute, drawn in turn: no cell
// is ever drawn the way it already shows.
void BM_DrawBoardFrame(benchmark::State& state) {
  Display display;
  int board = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCells; ++i) {
      const auto character = static_cast<uint8_t>(i * 7 + board);
      const auto attribute = static_cast<uint8_t>(i + board);
      DrawCell(i % 60 + 1, i / 60 + 1, character, attribute);
    }
    PresentFrame();
    board ^= 1;
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_DrawBoardFrame);

// The same pixel writes as straight stores into a 640 x 350 buffer.
void BM_PlainPixelLoop(benchmark::State& state) {
  std::vector<uint32_t> buffer(640 * 350);
  uint32_t colour = 0;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass)  // drawing, then the replay
      for (int i = 0; i < kCells; ++i) {
        uint32_t* cell = &buffer[static_cast<size_t>(i / 60) * 14 * 640 + (i % 60) * 8];
        for (int j = 0; j < 14; ++j)
          for (int x = 0; x < 8; ++x) cell[j * 640 + x] = colour + static_cast<uint32_t>(x);
      }
    ++colour;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
  state.counters["pixels"] = 2.0 * kCells * kPixelsPerCell;
}
BENCHMARK(BM_PlainPixelLoop);

}  // namespace
}  // namespace kelmo
