// Object turns: a board of 100 objects running ordinary programs (steps, text, jumps,
// sends), and the costliest kind of turn a hostile program can make: sends and #restart
// that cost no budget, to 100 receivers with long programs, cut by the statement limit.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "object/object.h"
#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr int kObjects = 100;

std::string WithCr(std::string s) {
  for (char& c : s) {
    if (c == '\n') c = '\r';
  }
  return s;
}

// Board 1 with kObjects objects in rows, the first running `first`, the others `rest`.
void BuildBoard(const std::string& first, const std::string& rest) {
  OneBoardWorld(EmptyBoard());
  Board& b = gWorld.Boards[1];
  gWorld.ProgramTexts.push_back(first);
  gWorld.ProgramTexts.push_back(rest);
  for (int i = 0; i < kObjects; ++i) {
    const auto x = static_cast<int16_t>(3 + (i % 20) * 3);
    const auto y = static_cast<int16_t>(3 + (i / 20) * 4);
    const std::string& text = i == 0 ? first : rest;
    b.Stats[i + 1] = Stat{.Active = true,
                          .X = x,
                          .Y = y,
                          .P1 = 2,
                          .ProgramLength = static_cast<int16_t>(text.size()),
                          .ProgramPos = 1,
                          .ProgramIndex = static_cast<int16_t>(i == 0 ? 1 : 2),
                          .Cycle = 1};
    b.Tiles[y][x] = Tile{Object, 0x0E};
  }
}

void BM_TickOfOrdinaryObjects(benchmark::State& state) {
  HeadlessPlatform platform(BenchConfig());
  if (!StartHeadless(platform, state)) return;
  const std::string program = WithCr(
      "@walker\n:loop\n/n\n'a comment\n/s\n#char 3\n/e\n#lock\n#unlock\n/w\n#change gem fake\n"
      "#others:poke\n#loop\n:poke\n#loop\n");
  BuildBoard(program, program);
  for (auto _ : state) {
    GameTick(0);
    state.PauseTiming();
    PresentFrame();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  StopDisplay();
  SetPlatform(nullptr);
}
BENCHMARK(BM_TickOfOrdinaryObjects)->Unit(benchmark::kMicrosecond);

void BM_HostileTurn(benchmark::State& state) {
  HeadlessPlatform platform(BenchConfig());
  if (!StartHeadless(platform, state)) return;
  // Receivers whose label lies at the end of 30000 colons, each one a place to compare.
  const std::string receiver = "@r\r" + std::string(30000, ':') + "\r:far\r";
  BuildBoard(WithCr("#all:far\n#restart\n"), receiver);
  for (auto _ : state) RunObject(1, 1);
  StopDisplay();
  SetPlatform(nullptr);
}
BENCHMARK(BM_HostileTurn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
