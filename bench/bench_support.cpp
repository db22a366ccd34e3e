/*
 * Installs a platform and starts its display for a bench, and resets the world to a single board.
 */
#include "bench_support.h"

#include "display/display.h"
#include "platform/host.h"

namespace kelmo {

HeadlessConfig BenchConfig() {
  HeadlessConfig config;
  config.appFolder = ExecutableFolder() + "/..";
  return config;
}

bool StartHeadless(HeadlessPlatform& platform, benchmark::State& state) {
  SetPlatform(&platform);
  if (StartDisplay() >= 0) return true;
  state.SkipWithError("display did not start");
  // Callers return at once on failure, destroying their local platform, so its pointer must not
  // stay installed.
  SetPlatform(nullptr);
  return false;
}

Board EmptyBoard() {
  Board b;
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      b.Tiles[y][x] = InPlayArea(x, y) ? Tile{Empty, 0} : Tile{BoardEdge, 0x1F};
    }
  }
  return b;
}

void OneBoardWorld(const Board& board) {
  // Drops earlier program texts too, so callers add theirs after this call.
  gWorld = World{};
  gWorld.BoardCount = 1;
  // Board 1 sits at index 1, hence two elements.
  gWorld.Boards.resize(2);
  gWorld.Boards[1] = board;
  gWorld.CurrentBoard = 1;
}

}  // namespace kelmo
