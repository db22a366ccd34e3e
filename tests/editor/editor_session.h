// Runs the board editor in-process on the headless backend with a script, as
// `kelmo --edit WORLD --headless --script` does.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "platform/pointer.h"
#include "platform/surface.h"

namespace kelmo::editor {

struct EditSession {
  EditorEnd end;
  std::vector<std::string> writeErrors;
  std::map<std::string, Surface> pictures;  // by the name a `screen` line gave
};

// `asTyped`, when given, changes each key press before the editor reads it, as a backend
// would report it (the character a keyboard layout types, say).
EditSession RunEditorScript(const std::string& worldPath, const std::string& script,
                            const std::function<void(PressedKey&)>& asTyped = {});

// Row `row` (1..25) of a picture as UTF-8 text.
std::string ScreenRow(const Surface& picture, int row);

}  // namespace kelmo::editor
