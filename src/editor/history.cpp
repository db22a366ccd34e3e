/*
 * Undoes and redoes by swapping: a recorded step holds the state before its change, and undoing
 * trades it with the record, so the same step then serves for redo. A change runs from BeginChange
 * through a WillChange call before each part is touched, so that the old state is copied in time,
 * to EndChange or CancelChange. Undo, Redo and MarkSaved end an open change first. History.bytes
 * adds up the sizes noted when the steps were recorded, over both queues.
 */
#include "editor/history.h"

#include <algorithm>

namespace kelmo::editor {
namespace {

size_t WorldMemory(const WorldRecord& world) {
  size_t bytes = sizeof(WorldRecord);
  for (const BoardRecord& b : world.Boards) bytes += BoardMemory(b);
  return bytes;
}

bool Noted(const HistoryStep& step, int board) {
  return std::any_of(step.boards.begin(), step.boards.end(), [&](const auto& b) { return b.first == board; });
}

// Swaps what the step keeps with the record: afterwards the step holds the other side.
void SwapStep(HistoryStep& step, WorldRecord& world) {
  if (step.whole) {
    std::swap(step.world, world);
    return;
  }
  if (step.header) {
    // The first swap trades the whole records and the second gives each its own boards back, so
    // only the header changes sides.
    std::swap(step.world, world);
    std::swap(step.world.Boards, world.Boards);
  }
  for (auto& [index, board] : step.boards)
    if (index >= 0 && index < static_cast<int>(world.Boards.size())) std::swap(board, world.Boards[index]);
}

// Steps go from the oldest on, and a single step larger than the limit is dropped as well, so that
// change cannot be undone.
void Trim(History& history) {
  while (history.bytes > history.limit && !history.undo.empty()) {
    history.bytes -= history.undo.front().bytes;
    history.undo.pop_front();
    history.cut = true;
  }
}

void ClearRedo(History& history) {
  for (const HistoryStep& s : history.redo) history.bytes -= s.bytes;
  history.redo.clear();
}

bool Move(std::deque<HistoryStep>& from, std::deque<HistoryStep>& to, WorldRecord& world, StepPlace& place,
          std::string& what) {
  if (from.empty()) return false;
  HistoryStep step = std::move(from.back());
  from.pop_back();
  SwapStep(step, world);
  place = step.place;
  what = step.what;
  to.push_back(std::move(step));
  return true;
}

}  // namespace

size_t BoardMemory(const BoardRecord& board) {
  size_t bytes = sizeof(BoardRecord) + board.Title.capacity() + board.Message.capacity() +
                 board.Stats.capacity() * sizeof(StatRecord);
  for (const StatRecord& s : board.Stats) bytes += s.Program.capacity();
  return bytes;
}

void BeginChange(History& history, std::string what, StepPlace place) {
  if (history.isOpen) return;  // a stroke under way goes on as one step
  history.open = HistoryStep{};
  history.open.what = std::move(what);
  history.open.place = place;
  history.isOpen = true;
}

void WillChangeBoard(History& history, const WorldRecord& world, int board) {
  HistoryStep& step = history.open;
  // Only the first call for a board in a change copies it; a later copy would hold cells this
  // change has already altered.
  if (!history.isOpen || step.whole || Noted(step, board)) return;
  if (board < 0 || board >= static_cast<int>(world.Boards.size())) return;
  step.boards.emplace_back(board, world.Boards[board]);
  step.bytes += BoardMemory(world.Boards[board]);
}

void WillChangeHeader(History& history, WorldRecord& world) {
  HistoryStep& step = history.open;
  if (!history.isOpen || step.whole || step.header) return;
  std::vector<BoardRecord> boards;  // the header is copied without the boards
  std::swap(boards, world.Boards);
  step.world = world;
  std::swap(boards, world.Boards);
  step.header = true;
  step.bytes += sizeof(WorldRecord);
}

void WillChangeWorld(History& history, const WorldRecord& world) {
  HistoryStep& step = history.open;
  if (!history.isOpen || step.whole) return;
  // Boards noted before are part of the whole record as it was: take them back first.
  WorldRecord before = world;
  HistoryStep partial = std::move(step);
  // If board 2 was noted and then altered, the copy holds the altered board; this swap puts the
  // noted one back, so the whole record is as it was at BeginChange.
  SwapStep(partial, before);
  step = HistoryStep{};
  step.what = std::move(partial.what);
  step.place = partial.place;
  step.whole = true;
  step.world = std::move(before);
  step.bytes = WorldMemory(step.world);
}

void EndChange(History& history) {
  if (!history.isOpen) return;
  history.isOpen = false;
  HistoryStep& step = history.open;
  if (!step.whole && !step.header && step.boards.empty()) return;
  step.id = history.nextId++;
  // Redo steps hold parts of a record without this change, so swapping them in after it would mix
  // two histories. Clearing them before Trim also gives their bytes back, so they do not push out
  // undo steps.
  ClearRedo(history);
  history.bytes += step.bytes;
  history.undo.push_back(std::move(step));
  Trim(history);
}

void CancelChange(History& history, WorldRecord& world) {
  if (!history.isOpen) return;
  history.isOpen = false;
  SwapStep(history.open, world);
}

bool Undo(History& history, WorldRecord& world, StepPlace& place, std::string& what) {
  EndChange(history);
  return Move(history.undo, history.redo, world, place, what);
}

bool Redo(History& history, WorldRecord& world, StepPlace& place, std::string& what) {
  EndChange(history);
  return Move(history.redo, history.undo, world, place, what);
}

bool AtSaved(const History& history) {
  if (history.isOpen) return false;
  // The last undo step's id names the record's state: saved at step 5, undoing to 4 is modified
  // and redoing to 5 is saved again. With no steps left the id is 0, the state at the start, but
  // once old steps were cut the bottom of the queue is a later state, so it does not count as
  // saved.
  return (history.undo.empty() ? 0 : history.undo.back().id) == history.savedId && !(history.undo.empty() && history.cut);
}

void MarkSaved(History& history) {
  EndChange(history);
  history.savedId = history.undo.empty() ? 0 : history.undo.back().id;
}

}  // namespace kelmo::editor
