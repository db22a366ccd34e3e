// The entry points of the page's editor build (the player's, web_main.cpp, and these):
// runs the board editor on the browser backend, tells the page where it saves, and names
// the keys the editor reads, the page's touch controls for editing and the keys that type
// characters, all from the editor's and the keyboard's own tables.
#include <emscripten.h>

#include <string>
#include <utility>

#include "app/backends.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "platform/keys.h"
#include "shell/shell.h"

namespace {

// The page's touch controls while the editor runs. A tool says what a finger on the board
// does: a click of its button on the cell ("left", "right" or "middle"; a drag drags it),
// then its action's key. A key control presses its action's key. The tools and the
// controls that move the cursor go on one side of the picture, the rest on the other.
struct TouchControl {
  const char* label;
  const char* button;  // a tool's; "" for a key control
  kelmo::editor::EditorAction action;
  bool withTools = false;
};
using Action = kelmo::editor::EditorAction;
constexpr TouchControl kTouchControls[] = {
    {"Plot", "left", Action::None, true},        {"Fill", "middle", Action::Fill, true},
    {"Erase", "middle", Action::Erase, true},    {"Text", "middle", Action::TypeText, true},
    {"Select", "middle", Action::None, true},    {"Pick", "right", Action::None, true},
    {"Draw", "", Action::ToggleDraw, true},      {"Up", "", Action::MoveUp, true},
    {"Left", "", Action::MoveLeft, true},        {"Right", "", Action::MoveRight, true},
    {"Down", "", Action::MoveDown, true},        {"Element", "", Action::PickElement},
    {"Colour", "", Action::PickColour},          {"Char", "", Action::PickCharacter},
    {"Enter", "", Action::EditCell},             {"Undo", "", Action::Undo},
    {"Redo", "", Action::Redo},                  {"Copy", "", Action::Copy},
    {"Cut", "", Action::Cut},                    {"Paste", "", Action::Paste},
    {"Boards", "", Action::BoardList},           {"World", "", Action::WorldSettings},
    {"Play", "", Action::PlayTest},              {"Save", "", Action::Save},
    {"Help", "", Action::Help},                  {"Esc", "", Action::Leave},
};

// A key of the editor's table as "Modifiers\tcode" (the browser's code, modifiers as
// "Ctrl", "Shift" and "Alt" joined by '+'); "" for a mouse action.
std::string KeyText(const kelmo::editor::EditorKey& k) {
  const kelmo::KeyInfo* key = k.code != 0 ? kelmo::KeyByCode(k.code) : nullptr;
  if (key == nullptr) return "";
  std::string modifiers;
  using kelmo::editor::kAlt, kelmo::editor::kControl, kelmo::editor::kShift;
  for (const auto& [bit, name] : {std::pair{kControl, "Ctrl"}, std::pair{kShift, "Shift"}, std::pair{kAlt, "Alt"}})
    if ((k.modifiers & bit) != 0) modifiers += (modifiers.empty() ? "" : "+") + std::string(name);
  return modifiers + "\t" + std::string(key->codeName);
}

// The first key of the editor's table for `action`; "\t" for none.
std::string KeyOfAction(Action action) {
  for (const kelmo::editor::EditorKey& k : kelmo::editor::EditorKeys())
    if (action != Action::None && k.action == action && k.code != 0) return KeyText(k);
  return "\t";
}

}  // namespace

// Runs the board editor on the world file at `worldPath` (a new world when empty) until it
// is left; "" when it ran, else why it could not start.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_edit(const char* worldPath) {
  static std::string error;
  kelmo::OpenedBackend backend = kelmo::OpenBackend({});
  if (!backend.platform) return (error = "the page's screen cannot be used").c_str();
  kelmo::ResetModuleStates();
  error = kelmo::editor::RunEditor(*backend.platform, {worldPath != nullptr ? worldPath : ""}).error;
  return error.c_str();
}

// The file the editor saves to, "" for a new world not yet saved (a name relative to the
// page's world folder, its working folder, when the user typed one).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_edited_path() {
  return kelmo::editor::gEditor.doc.savePath.c_str();
}

// Every key of the editor's table, one a line: "modifiers\tcode".
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_editor_keys() {
  static std::string text;
  text.clear();
  for (const kelmo::editor::EditorKey& k : kelmo::editor::EditorKeys())
    if (const std::string key = KeyText(k); !key.empty()) text += key + "\n";
  return text.c_str();
}

// The editor's touch controls, one a line: "label\tbutton\tmodifiers\tcode\tside" (side
// "tools" or "keys").
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_editor_controls() {
  static std::string text;
  text.clear();
  for (const TouchControl& c : kTouchControls)
    text += std::string(c.label) + "\t" + c.button + "\t" + KeyOfAction(c.action) + "\t" +
            (c.withTools ? "tools" : "keys") + "\n";
  return text.c_str();
}

// The key that types the first character of `text` on a US layout, as
// "Modifiers\tcode" (see kelmo_web_editor_controls); "\t" when no key types it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_key_typing(const char* text) {
  static std::string key;
  const kelmo::TypedKey typed =
      text != nullptr ? kelmo::KeyTyping(static_cast<unsigned char>(text[0])) : kelmo::TypedKey{};
  const kelmo::KeyInfo* info = typed.code != 0 ? kelmo::KeyByCode(typed.code) : nullptr;
  key = info == nullptr ? "\t" : std::string(typed.shift ? "Shift" : "") + "\t" + std::string(info->codeName);
  return key.c_str();
}

