// The editor on the largest board a world may hold (every cell its own run, 256 stats,
// 127 of them objects with programs up to the board's 32767 bytes, so that 256 boards
// keep within the 32767 programs a world may have): each change as the editor makes it (the step of
// the history, the change, the screen drawn again by DrawTile and presented) must show
// within a frame; opening and saving the largest world (256 such boards) within 50 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "editor/board_edits.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/history.h"
#include "platform/files.h"
#include "world/world_layout.h"

namespace kelmo::editor {
namespace {

BoardRecord LargestBoard() {
  BoardRecord b = NewBoard("largest");
  for (int y = 1; y <= kBoardHeight; ++y)
    for (int x = 1; x <= kBoardWidth; ++x)
      if (b.At(x, y).Element != Player) b.At(x, y) = Tile{Normal, static_cast<uint8_t>(1 + (x + y * 3) % 15)};
  constexpr size_t kObjects = 127;
  for (int i = 0; b.Stats.size() < static_cast<size_t>(layout::kMaxStats); ++i)
    Plot(b, 1 + i % 60, 1 + i / 60, Brush{b.Stats.size() <= kObjects ? Object : Lion, 0x0F, 'o'});
  const size_t room = layout::kMaxBoardBytes - worldtools::BoardBytes(b);
  for (size_t i = 1; i <= kObjects; ++i) {
    b.Stats[i].Program = std::string(room / kObjects, '#');
    b.Stats[i].Length = static_cast<int16_t>(b.Stats[i].Program.size());
  }
  return b;
}

struct EditorBench {
  HeadlessPlatform platform{BenchConfig()};
  explicit EditorBench(benchmark::State& state, BoardRecord board) {
    gEditor = EditorState{};
    gEditor.doc.world = NewWorld();
    gEditor.doc.world.Boards[0] = std::move(board);
    ok = StartHeadless(platform, state);
  }
  ~EditorBench() {
    StopDisplay();
    SetPlatform(nullptr);
  }
  template <typename Change>
  void Step(Change change) {
    BeginChange(gEditor.history, "bench", {0, 1, 1});
    WillChangeBoard(gEditor.history, gEditor.doc.world, 0);
    change(CurrentBoard());
    EndChange(gEditor.history);
    Show();
  }
  void Show() {
    gEditor.engineStale = true;
    DrawEditorScreen();
    PresentFrame();
  }
  bool ok = false;
};

void BM_EditorPlotFrame(benchmark::State& state) {
  EditorBench bench(state, LargestBoard());
  uint8_t colour = 1;
  for (auto _ : state) bench.Step([&](BoardRecord& b) { Plot(b, 30, 20, Brush{Normal, colour++, 0}); });
}

void BM_EditorUndoRedoFrame(benchmark::State& state) {
  EditorBench bench(state, LargestBoard());
  bench.Step([](BoardRecord& b) { Plot(b, 30, 20, Brush{Water, 0x09, 0}); });
  StepPlace place;
  std::string what;
  for (auto _ : state) {
    Undo(gEditor.history, gEditor.doc.world, place, what);
    bench.Show();
    Redo(gEditor.history, gEditor.doc.world, place, what);
    bench.Show();
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

// Every cell but the player's filled, on a board of 256 stats and full programs.
void BM_EditorFillWholeBoardFrame(benchmark::State& state) {
  BoardRecord board = LargestBoard();
  for (int y = 1; y <= kBoardHeight; ++y)
    for (int x = 1; x <= kBoardWidth; ++x)
      if (StatAt(board, x, y) < 0) board.At(x, y) = Tile{Empty, 0};
  EditorBench bench(state, std::move(board));
  bool water = true;
  for (auto _ : state) {
    bench.Step([&](BoardRecord& b) {
      FloodFill(b, 60, 25, water ? Brush{Water, 0x09, 0} : Brush{Empty, 0, 0});
    });
    water = !water;
  }
}

void BM_EditorPasteWholeBoardFrame(benchmark::State& state) {
  EditorBench bench(state, LargestBoard());
  const Clip clip = CopyArea(CurrentBoard(), {1, 1, kBoardWidth, kBoardHeight});
  for (auto _ : state) bench.Step([&](BoardRecord& b) { Paste(b, 1, 1, clip); });
}

WorldRecord LargestWorld() {
  WorldRecord w = NewWorld();
  w.Boards.assign(layout::kMaxBoards, LargestBoard());
  return w;
}

// Opening the largest world file: the file read and taken apart into the record edited.
void BM_EditorOpenLargestWorld(benchmark::State& state) {
  const std::vector<uint8_t> bytes = DocumentBytes(LargestWorld());
  const std::string path = std::string(P_tmpdir) + "/kelmo-editor-open-bench.zzt";
  if (!WriteFileWhole(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}).empty())
    state.SkipWithError("cannot write");
  for (auto _ : state) {
    Document document;
    std::string error;
    if (!OpenDocument(path, document, error)) state.SkipWithError(error.c_str());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  std::remove(path.c_str());
}

// A save: the loader's check, the bytes, and the safe writer's file renamed into place.
void BM_EditorSaveLargestWorld(benchmark::State& state) {
  const WorldRecord world = LargestWorld();
  const std::string path = std::string(P_tmpdir) + "/kelmo-editor-bench.zzt";
  for (auto _ : state) {
    if (const std::string problem = LoadIntoEngine(world); !problem.empty()) state.SkipWithError(problem.c_str());
    const std::vector<uint8_t> bytes = DocumentBytes(world);
    if (!WriteFileWhole(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}).empty())
      state.SkipWithError("cannot write");
  }
  std::remove(path.c_str());
}

BENCHMARK(BM_EditorPlotFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorUndoRedoFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorFillWholeBoardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPasteWholeBoardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpenLargestWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSaveLargestWorld)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo::editor
