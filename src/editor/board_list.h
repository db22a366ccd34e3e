// Changes to the world's list of boards. Every board number the world holds (the exits,
// the passages' boards, the start board) follows the board it named; numbers of a
// deleted board become 0. Board 0 stays where it is, as no exit can name it.
#pragma once
#include <string>

#include "editor/board_edits.h"
#include "editor/document.h"

namespace kelmo::editor {

// Each returns empty when done, else why nothing changed.
EditRefusal AddBoard(WorldRecord& world, const std::string& title);  // at the end
EditRefusal CopyBoard(WorldRecord& world, int board);                // right after it
EditRefusal DeleteBoard(WorldRecord& world, int board);
EditRefusal MoveBoard(WorldRecord& world, int board, int to);

}  // namespace kelmo::editor
