// The settings of the stat under the cursor (Enter): its cycle, step and parameters under
// the names the element gives them, an object's character and its program.
#pragma once

namespace kelmo::editor {

// Edits the stat at the cursor as one step of the history; false when the cell has none.
bool EditStatAtCursor();
// Opens the program of stat `slot` of the board on show with the cursor at line `line` and
// column `column` (both from 0), as one step of the history; false when the board has no
// such stat or its program is another's.
bool EditStatProgram(int slot, int line, int column);

}  // namespace kelmo::editor
