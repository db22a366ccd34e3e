// The board editor: `kelmo --edit [WORLD]` on any platform.
#pragma once
#include <string>

#include "input/input.h"
#include "platform/platform.h"

namespace kelmo::editor {

struct EditorStart {
  std::string worldPath;  // empty: a new world
  InputRules input{TapRule::Kept, true};  // how a play-test's game reads keys, as the player's
};

struct EditorEnd {
  int status = 0;     // 0 when the editor ran and was left
  std::string error;  // why it could not start
};

// Opens the world (or starts a new one) and edits it on `platform` until the user leaves
// or the platform closes.
EditorEnd RunEditor(Platform& platform, const EditorStart& start);

}  // namespace kelmo::editor
