// Undo and redo of every change to the world record, within a bound on memory: each
// step keeps the boards it changed (or the header, or the whole world) as they were on
// the other side of the step, and undoing or redoing swaps them with the record's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "editor/document.h"

namespace kelmo::editor {

inline constexpr size_t kHistoryBytes = size_t{64} << 20;

// Where a step was made, so undoing it shows the place.
struct StepPlace {
  int board = 0;
  int x = 1;
  int y = 1;
};

struct HistoryStep {
  std::string what;
  StepPlace place;
  uint64_t id = 0;
  bool whole = false;   // `world` is the whole record
  bool header = false;  // `world` holds the header only (no boards)
  WorldRecord world;
  std::vector<std::pair<int, BoardRecord>> boards;
  size_t bytes = 0;
};

struct History {
  std::deque<HistoryStep> undo;
  std::deque<HistoryStep> redo;
  HistoryStep open;
  bool isOpen = false;
  size_t bytes = 0;
  size_t limit = kHistoryBytes;
  bool cut = false;  // the oldest steps were dropped to keep within the limit
  uint64_t nextId = 1;
  uint64_t savedId = 0;  // the step the saved file ends with (0: none)
};

// A change starts, is told what it is about to touch, and ends. Changes that touch
// nothing leave no step. A change ended clears what could be redone.
void BeginChange(History& history, std::string what, StepPlace place);
void WillChangeBoard(History& history, const WorldRecord& world, int board);
void WillChangeHeader(History& history, WorldRecord& world);
void WillChangeWorld(History& history, const WorldRecord& world);
void EndChange(History& history);
// The change under way is dropped and the record put back as it was.
void CancelChange(History& history, WorldRecord& world);

// Undoes (redoes) the latest step; false when there is none. `place` is where it was made.
bool Undo(History& history, WorldRecord& world, StepPlace& place, std::string& what);
bool Redo(History& history, WorldRecord& world, StepPlace& place, std::string& what);

// The record matches the file last saved (or opened).
bool AtSaved(const History& history);
void MarkSaved(History& history);

// The memory a board takes in the history.
size_t BoardMemory(const BoardRecord& board);

}  // namespace kelmo::editor
