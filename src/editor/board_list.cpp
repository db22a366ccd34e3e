/*
 * Adds, copies, deletes and moves boards in a world's list while the numbers that name them keep
 * pointing at the same boards. Copy, delete and move each build a table from old number to new,
 * pass it to Renumber while the list still has its old order, and only then change the vector.
 * Refusals come before the first change, so a refused call leaves the world as it was.
 */
#include "editor/board_list.h"

#include <vector>

#include "world/world_layout.h"

namespace kelmo::editor {
namespace {

// Renames every board number by `to` (old number -> new; -1: gone, which reads 0).
void Renumber(WorldRecord& world, const std::vector<int>& to) {
  // A number outside the table is handed back unchanged, so one that named no board keeps its
  // value.
  auto map = [&](int number) {
    if (number < 0 || number >= static_cast<int>(to.size())) return number;
    return to[static_cast<size_t>(number)] < 0 ? 0 : to[static_cast<size_t>(number)];
  };
  for (BoardRecord& b : world.Boards) {
    for (uint8_t* exit : {&b.ExitNorth, &b.ExitSouth, &b.ExitWest, &b.ExitEast})
      if (*exit != 0) *exit = static_cast<uint8_t>(map(*exit));
    // P3 is rewritten only for a stat standing on a passage. InPlayArea is tested first so that At
    // is not asked for a cell off the board.
    for (StatRecord& s : b.Stats)
      if (InPlayArea(s.X, s.Y) && b.At(s.X, s.Y).Element == Passage) s.P3 = static_cast<uint8_t>(map(s.P3));
  }
  world.StartBoard = static_cast<int16_t>(map(world.StartBoard));
  world.LastBoardField.reset();
}

bool Full(const WorldRecord& world) { return world.Boards.size() >= static_cast<size_t>(layout::kMaxBoards); }
std::string FullText() { return "A world holds at most " + std::to_string(layout::kMaxBoards) + " boards"; }
bool IsBoard(const WorldRecord& world, int board) { return board >= 0 && board < static_cast<int>(world.Boards.size()); }

}  // namespace

EditRefusal AddBoard(WorldRecord& world, const std::string& title) {
  if (Full(world)) return FullText();
  world.Boards.push_back(NewBoard(title));
  world.LastBoardField.reset();
  return {};
}

EditRefusal CopyBoard(WorldRecord& world, int board) {
  if (Full(world)) return FullText();
  if (!IsBoard(world, board)) return "No such board";
  std::vector<int> to(world.Boards.size());
  // Boards after the original move up by one: with three boards and board 1 copied, the table is
  // 0, 1, 3.
  for (size_t i = 0; i < to.size(); ++i) to[i] = static_cast<int>(i) <= board ? static_cast<int>(i) : static_cast<int>(i) + 1;
  Renumber(world, to);
  // Taken after Renumber, so the copy's exits already hold the new numbers; an exit that led to
  // the original still does.
  BoardRecord copy = world.Boards[static_cast<size_t>(board)];
  copy.Title = (copy.Title + " copy").substr(0, layout::kTitleSize);
  world.Boards.insert(world.Boards.begin() + board + 1, std::move(copy));
  return {};
}

EditRefusal DeleteBoard(WorldRecord& world, int board) {
  if (!IsBoard(world, board)) return "No such board";
  if (board == 0) return "Board 0 stays: it is the board a world starts from";
  std::vector<int> to(world.Boards.size());
  // Deleting board 2 of five gives 0, 1, -1, 2, 3.
  for (size_t i = 0; i < to.size(); ++i)
    to[i] = static_cast<int>(i) < board ? static_cast<int>(i) : static_cast<int>(i) == board ? -1 : static_cast<int>(i) - 1;
  Renumber(world, to);
  world.Boards.erase(world.Boards.begin() + board);
  return {};
}

EditRefusal MoveBoard(WorldRecord& world, int board, int to) {
  if (!IsBoard(world, board) || !IsBoard(world, to)) return "No such place";
  if (board == 0 || to == 0) return "Board 0 stays first: no exit can name it";
  if (board == to) return {};
  std::vector<int> numbers(world.Boards.size());
  // Moving board 1 to 3 among five gives 0, 3, 1, 2, 4. `to` is the final position, which is why
  // the insert below uses it as it stands after the erase.
  for (size_t i = 0; i < numbers.size(); ++i) {
    int n = static_cast<int>(i);
    if (n == board) n = to;
    else if (board < to && n > board && n <= to) --n;
    else if (to < board && n >= to && n < board) ++n;
    numbers[i] = n;
  }
  Renumber(world, numbers);
  BoardRecord moved = std::move(world.Boards[static_cast<size_t>(board)]);
  world.Boards.erase(world.Boards.begin() + board);
  world.Boards.insert(world.Boards.begin() + to, std::move(moved));
  return {};
}

}  // namespace kelmo::editor
