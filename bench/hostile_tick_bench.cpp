// Game ticks of boards built to make the object language do the most work it can in one
// tick, each object with its own text and all texts of the board within the 32767 bytes a
// loaded board may hold. Arg 0: 254 objects sending to all and restarting, both free of
// budget, so 64 sends a turn; arg 1: 200 such senders and one receiver whose label lies
// behind a wall of colons filling the rest of the board's text; arg 2: 254 objects
// spending every unit on a board-wide #change that turns over every free cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "object/object.h"
#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr int kBoardTextBytes = 32767;
constexpr int kObjects = 254;

// Board 1 with one object per text, in slots 1.., on the first cells row by row; every
// other cell of the playing area holds `fill`.
void BuildBoard(const std::vector<std::string>& texts, Tile fill) {
  Board board = EmptyBoard();
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) board.Tiles[y][x] = fill;
  }
  OneBoardWorld(board);
  Board& b = gWorld.Boards[1];
  for (size_t i = 0; i < texts.size(); ++i) {
    gWorld.ProgramTexts.push_back(texts[i]);
    const auto x = static_cast<int16_t>(1 + i % kBoardWidth);
    const auto y = static_cast<int16_t>(1 + i / kBoardWidth);
    b.Stats[i + 1] = Stat{.Active = true,
                          .X = x,
                          .Y = y,
                          .P1 = 2,
                          .ProgramLength = static_cast<int16_t>(texts[i].size()),
                          .ProgramPos = 1,
                          .ProgramIndex = static_cast<int16_t>(gWorld.ProgramTexts.size() - 1),
                          .Cycle = 1};
    b.Tiles[y][x] = Tile{Object, 0x0E};
  }
}

void BM_HostileTick(benchmark::State& state) {
  HeadlessPlatform platform(BenchConfig());
  if (!StartHeadless(platform, state)) return;
  const std::string sender = "#all:far\r#restart\r";
  std::vector<std::string> texts;
  Tile fill{Empty, 0};
  switch (state.range(0)) {
    case 0:
      texts.assign(kObjects, sender);
      break;
    case 1: {
      texts.assign(200, sender);
      const int used = 200 * static_cast<int>(sender.size());
      const std::string head = "@r\r", tail = "\r:far\r";
      texts.push_back(head + std::string(kBoardTextBytes - used - head.size() - tail.size(), ':') + tail);
      break;
    }
    default:
      texts.assign(kObjects, "#change gem fake\r#change fake gem\r#restart\r");
      fill = Tile{Gem, 0x0D};
      break;
  }
  int bytes = 0;
  for (const std::string& text : texts) bytes += static_cast<int>(text.size());
  if (bytes > kBoardTextBytes) state.SkipWithError("the board's texts exceed what a board may hold");
  BuildBoard(texts, fill);
  for (auto _ : state) {
    GameTick(0);
    state.PauseTiming();
    PresentFrame();
    state.ResumeTiming();
  }
  StopDisplay();
  SetPlatform(nullptr);
}
BENCHMARK(BM_HostileTick)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
