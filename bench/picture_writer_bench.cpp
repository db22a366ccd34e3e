// The picture writers on a text-mode picture: a whole 640 x 350 PNG, and an animated GIF
// whose frames each move a few cells, as a board's creatures do.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "capture/gif_writer.h"
#include "capture/png_writer.h"

namespace kelmo {
namespace {

constexpr std::array<uint32_t, 16> kColours = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

uint32_t Next(uint32_t& seed) { return seed = seed * 1103515245 + 12345, seed >> 16; }

// Paints the 8 x 14 cell at (column, row) with a glyph made of `seed`'s bits.
void PaintCell(Surface& s, int column, int row, uint32_t& seed) {
  const uint32_t ink = kColours[Next(seed) % 16], paper = kColours[Next(seed) % 8];
  for (int y = 0; y < 14; ++y) {
    const uint32_t bits = Next(seed);
    for (int x = 0; x < 8; ++x) s.SetPixel(column * 8 + x, row * 14 + y, bits >> x & 1 ? ink : paper);
  }
}

// A screen of which a third of the cells hold glyphs, the rest blank like a board's floor.
Surface TextPicture(uint32_t seed) {
  Surface s;
  s.Allocate(640, 350);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column)
      if (Next(seed) % 3 == 0) PaintCell(s, column, row, seed);
  return s;
}

std::string BenchPath(const char* name) { return std::string(P_tmpdir) + "/kelmo-bench-" + name; }

// Reports the size of the file written and removes it.
void ReportAndRemove(benchmark::State& state, const std::string& path) {
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fseek(file, 0, SEEK_END);
    state.counters["bytes"] = static_cast<double>(std::ftell(file));
    std::fclose(file);
  }
  std::remove(path.c_str());
}

void BM_WritePng(benchmark::State& state) {
  const Surface picture = TextPicture(1);
  const std::string path = BenchPath("picture.png");
  std::string error;
  for (auto _ : state)
    if (!WritePng(path, picture, error)) state.SkipWithError(error.c_str());
  ReportAndRemove(state, path);
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

// 100 frames, each with four cells changed, 50 ms apart.
void BM_WriteGifOfMovingCells(benchmark::State& state) {
  constexpr int kFrames = 100;
  const std::string path = BenchPath("frames.gif");
  std::string error;
  for (auto _ : state) {
    Surface picture = TextPicture(1);
    uint32_t seed = 2;
    GifRecording gif;
    if (!StartGif(gif, path, picture, 0, kColours, error)) state.SkipWithError(error.c_str());
    for (int frame = 1; frame <= kFrames; ++frame) {
      for (int cell = 0; cell < 4; ++cell) PaintCell(picture, Next(seed) % 80, Next(seed) % 25, seed);
      AddGifFrame(gif, picture, frame * 50);
    }
    if (!FinishGif(gif, (kFrames + 1) * 50, error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  ReportAndRemove(state, path);
}
BENCHMARK(BM_WriteGifOfMovingCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
