// Shared set-up of the benchmarks that run the engine on the headless backend.
#pragma once
#include <benchmark/benchmark.h>

#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace kelmo {

// The headless configuration of a bench: the build folder (where the font lies) as the
// application's folder, no files written.
HeadlessConfig BenchConfig();

// Installs the platform and starts the display; on failure skips the bench and returns false.
bool StartHeadless(HeadlessPlatform& platform, benchmark::State& state);

// A board whose playing area is Empty inside its BoardEdge ring, with no stats.
Board EmptyBoard();

// Makes the world one board (board 1, current) with no program texts.
void OneBoardWorld(const Board& board);

}  // namespace kelmo
