// The settings of the stat under the cursor (Enter): its cycle, step and parameters under
// the names the element gives them, an object's character and its program.
#pragma once

namespace kelmo::editor {

// Edits the stat at the cursor as one step of the history; false when the cell has none.
bool EditStatAtCursor();
// Opens the program of the object at the cursor on line `line` (from 0), as one step of
// the history; false when the cell holds no object with a program of its own.
bool EditProgramAtCursor(int line);

}  // namespace kelmo::editor
