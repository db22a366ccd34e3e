// Loading the largest world the loader takes: 256 boards, each with all 256 stat slots
// filled (the player and 255 objects) and as much program text as a board's 16-bit size
// leaves room for. The loader names at most 32767 texts in all, so 127 objects a board
// carry a program. Arg 0: those 127 programs share the board's text room; arg 1: one
// object a board carries all of it, the longest program a full board can hold.
// Written with the world tools to a temporary file and read back with LoadWorld; the
// counters give the heap the load needs at its peak and what the loaded world holds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "heap_counter.h"
#include "worldtext/world_file.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {
namespace {

using worldtools::BoardRecord;
using worldtools::StatRecord;
using worldtools::WorldRecord;

constexpr int kBoards = 256;
constexpr int kObjectsPerBoard = kStatSlots - 1;
constexpr int kMaxBoardSize = 32767;  // the board size field is signed 16-bit
constexpr int kTextsPerBoard = 127;   // 256 x 127 = 32512 texts, within the 32767 the loader names

// Object program lines, repeated to the length wanted and closed with a CR.
std::string ProgramOfLength(size_t length) {
  static const std::string lines =
      "@guard\r:loop\r/n/s\r#lock\r'patrols the hall\rHalt! Who goes there?\r#change gem fake\r"
      "#unlock\r#if blocked n\r#put e boulder\r#char 2\r#loop\r:touch\rNo one passes.\r#end\r";
  std::string text;
  while (text.size() + lines.size() < length) text += lines;
  text += lines.substr(0, length - text.size() - 1);
  text += '\r';
  return text;
}

// One full board: objects in the first rows, the player in the middle; textsOn objects
// carry programs of together textBytes bytes.
BoardRecord FullBoard(int number, int textsOn, size_t textBytes) {
  BoardRecord b;
  b.Title = "Board " + std::to_string(number);
  b.Message = "The largest world";
  b.ExitNorth = static_cast<uint8_t>(number == 0 ? 0 : number - 1);
  b.ExitSouth = static_cast<uint8_t>(number + 1 < kBoards ? number + 1 : 0);
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) b.At(x, y) = Tile{static_cast<uint8_t>(y % 5 == 0 ? Normal : Empty), 0x0E};
  }
  b.At(30, 13) = Tile{Player, 0x1F};
  StatRecord player;
  player.X = 30;
  player.Y = 13;
  player.Cycle = 1;
  b.Stats.push_back(player);
  for (int i = 0; i < kObjectsPerBoard; ++i) {
    const auto x = static_cast<uint8_t>(1 + i % kBoardWidth);
    const auto y = static_cast<uint8_t>(1 + i / kBoardWidth);
    b.At(x, y) = Tile{Object, 0x0B};
    StatRecord s;
    s.X = x;
    s.Y = y;
    s.Cycle = 3;
    s.P1 = 2;
    if (i < textsOn) {
      const size_t share = textBytes / textsOn + (static_cast<size_t>(i) < textBytes % textsOn ? 1 : 0);
      s.Program = ProgramOfLength(share);
      s.Length = static_cast<int16_t>(s.Program.size());
    }
    b.Stats.push_back(std::move(s));
  }
  return b;
}

// The world file's bytes: every board exactly kMaxBoardSize bytes after its size field.
std::vector<uint8_t> LargestWorld(int textsOn) {
  WorldRecord world;
  world.Health = 100;
  world.Boards.push_back(FullBoard(0, 0, 0));
  const size_t bare = WriteWorldFile(world).size() - worldtools::kHeaderBytes - 2;
  const size_t textBytes = kMaxBoardSize - bare;
  world.Boards.clear();
  for (int k = 0; k < kBoards; ++k) world.Boards.push_back(FullBoard(k, textsOn, textBytes));
  return WriteWorldFile(world);
}

void BM_LoadLargestWorld(benchmark::State& state) {
  const int textsOn = state.range(0) == 0 ? kTextsPerBoard : 1;
  const std::vector<uint8_t> bytes = LargestWorld(textsOn);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("kelmo_largest_world_" + std::to_string(getpid()) + ".zzt")).string();
  worldtools::WriteFileBytes(path, bytes);

  // One load outside the timing, from an empty world, for the memory figures.
  gWorld = World{};
  const size_t before = bench::HeapInUse();
  bench::ResetHeapPeak();
  const int16_t result = LoadWorld(path);
  const size_t peak = bench::HeapPeak() - before;
  const size_t held = bench::HeapInUse() - before;
  const bool whole = result == kLoadOk && gWorld.BoardCount == kBoards &&
                     gWorld.ProgramTexts.size() == static_cast<size_t>(kBoards * textsOn + 1) &&
                     gWorld.Boards[kBoards].Stats[kStatSlots - 1].Active;
  if (!whole) {
    state.SkipWithError("the largest world did not load whole");
  } else {
    for (auto _ : state) {
      state.PauseTiming();
      gWorld = World{};
      state.ResumeTiming();
      benchmark::DoNotOptimize(LoadWorld(path));
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["file_MiB"] = static_cast<double>(bytes.size()) / kMiB;
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / kMiB;
    state.counters["world_heap_MiB"] = static_cast<double>(held) / kMiB;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  }
  gWorld = World{};
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLargestWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
