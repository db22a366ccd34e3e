// An object's program edited in place: a text editor on the screen whose lines are
// coloured by kind, with the checker's findings for this object at their lines, kept
// up to date as the text changes.
#pragma once
#include <string>

namespace kelmo::editor {

// Edits `program` (lines separated by carriage returns) of the stat in slot `slot` of the
// board on show, the cursor first at line `line` and column `column` (both from 0); true
// when Escape closed it with a changed text.
bool EditProgram(std::string& program, int slot, int line, int column);

}  // namespace kelmo::editor
