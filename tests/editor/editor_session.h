// Runs the board editor in-process on the headless backend with a script, as
// `kelmo --edit WORLD --headless --script` does.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/surface.h"

namespace kelmo::editor {

struct EditSession {
  EditorEnd end;
  std::vector<std::string> writeErrors;
  std::map<std::string, Surface> pictures;  // by the name a `screen` line gave
};

EditSession RunEditorScript(const std::string& worldPath, const std::string& script);

// Row `row` (1..25) of a picture as UTF-8 text.
std::string ScreenRow(const Surface& picture, int row);

}  // namespace kelmo::editor
