// The stat list of the board on show (S) and the checker's findings on the whole world
// (F2); Enter on an entry goes to its board and cell (and a program's line).
#pragma once

namespace kelmo::editor {

void ShowStatList();
void ShowCheckerList();

}  // namespace kelmo::editor
