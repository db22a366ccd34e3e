// The entry points of the page's editor build (the player's, web_main.cpp, and these):
// runs the board editor on the browser backend, tells the page where it saves, and names
// the keys the editor reads, the page's touch controls for editing and the keys that type
// characters, all from the editor's and the keyboard's own tables.
#include <emscripten.h>

#include <string>
#include <string_view>
#include <utility>

#include "app/backends.h"
#include "editor/editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "platform/keys.h"
#include "platform/web/web_bridge.h"
#include "shell/shell.h"

namespace {

// The page's touch controls while the editor runs. A tool says what a finger on the board
// does: a click of its mouse button on the cell (a drag drags it), then its action's key.
// A key control presses its action's key. The tools and the controls that move the cursor
// go on one side of the picture, the rest on the other.
struct TouchControl {
  const char* label;
  uint8_t button;  // a tool's PointerButton; 0 for a key control
  kelmo::editor::EditorAction action;
  bool withTools = false;
};
using Action = kelmo::editor::EditorAction;
using kelmo::kPointerLeft, kelmo::kPointerMiddle, kelmo::kPointerRight;
constexpr TouchControl kTouchControls[] = {
    {"Plot", kPointerLeft, Action::None, true},       {"Fill", kPointerMiddle, Action::Fill, true},
    {"Erase", kPointerMiddle, Action::Erase, true},   {"Text", kPointerMiddle, Action::TypeText, true},
    {"Select", kPointerMiddle, Action::None, true},   {"Pick", kPointerRight, Action::None, true},
    {"Draw", 0, Action::ToggleDraw, true},            {"Up", 0, Action::MoveUp, true},
    {"Left", 0, Action::MoveLeft, true},              {"Right", 0, Action::MoveRight, true},
    {"Down", 0, Action::MoveDown, true},              {"Element", 0, Action::PickElement},
    {"Colour", 0, Action::PickColour},                {"Char", 0, Action::PickCharacter},
    {"Enter", 0, Action::EditCell},                   {"Undo", 0, Action::Undo},
    {"Redo", 0, Action::Redo},                        {"Copy", 0, Action::Copy},
    {"Cut", 0, Action::Cut},                          {"Paste", 0, Action::Paste},
    {"Boards", 0, Action::BoardList},                 {"World", 0, Action::WorldSettings},
    {"Play", 0, Action::PlayTest},                    {"Save", 0, Action::Save},
    {"Help", 0, Action::Help},                        {"Esc", 0, Action::Leave},
};

// The page's name of a mouse button (KelmoConstants.pointerButtons); "" for none.
std::string ButtonName(uint8_t button) {
  for (const WebButton& b : kWebButtons)
    if (b.pointer == button) return b.name;
  return "";
}

// The key pressed for each modifier bit of the editor's table.
constexpr std::pair<uint8_t, uint8_t> kModifierKeys[] = {
    {kelmo::editor::kControl, kelmo::KeyLeftControl}, {kelmo::editor::kShift, kelmo::KeyLeftShift},
    {kelmo::editor::kAlt, kelmo::KeyLeftAlt}};

// A key with modifiers as "modifiers\tcode": the browser's codes of the modifier keys held
// with it, joined by '+', and of the key; "\t" for no key.
std::string KeyText(uint8_t code, uint8_t modifiers) {
  const kelmo::KeyInfo* key = code != 0 ? kelmo::KeyByCode(code) : nullptr;
  if (key == nullptr) return "\t";
  std::string held;
  for (const auto& [bit, modifier] : kModifierKeys)
    if ((modifiers & bit) != 0) held += (held.empty() ? "" : "+") + std::string(kelmo::KeyByCode(modifier)->codeName);
  return held + "\t" + std::string(key->codeName);
}

// The first key of the editor's table for `action`; "\t" for none.
std::string KeyOfAction(Action action) {
  for (const kelmo::editor::EditorKey& k : kelmo::editor::EditorKeys())
    if (action != Action::None && k.action == action && k.code != 0) return KeyText(k.code, k.modifiers);
  return "\t";
}

// Keys the browser keeps while the editor runs, though the editor's table has them: F5
// reloads the page (F8 play-tests there instead).
constexpr std::string_view kBrowserKeys[] = {"F5"};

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

// 1 when the page gives the editor the key the browser names `code`, pressed with Ctrl and
// Shift as `control` and `shift` say: a key of the editor's table (Shift ignored where the
// table has no row for it, as the editor reads keys) but those the browser keeps, or Shift
// or Ctrl itself, which the editor reads with the keys pressed; else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_editor_takes(const char* code, int32_t control, int32_t shift) {
  const kelmo::KeyInfo* key = code != nullptr ? kelmo::KeyByCodeName(code) : nullptr;
  if (key == nullptr) return 0;
  for (const std::string_view kept : kBrowserKeys)
    if (key->codeName == kept) return 0;
  constexpr uint8_t kShiftAndControl[] = {kelmo::KeyLeftShift, kelmo::KeyRightShift, kelmo::KeyLeftControl,
                                          kelmo::kRightControlKey};
  for (const uint8_t modifier : kShiftAndControl)
    if (key->code == modifier) return 1;
  const uint8_t modifiers = (control != 0 ? kelmo::editor::kControl : 0) | (shift != 0 ? kelmo::editor::kShift : 0);
  return kelmo::editor::ActionOfKey(key->code, modifiers) != Action::None ? 1 : 0;
}

// The editor's touch controls, one a line: "label\tbutton\tmodifiers\tcode\tside" (button
// a name of KelmoConstants.pointerButtons, side "tools" or "keys").
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_editor_controls() {
  static std::string text;
  text.clear();
  for (const TouchControl& c : kTouchControls)
    text += std::string(c.label) + "\t" + ButtonName(c.button) + "\t" + KeyOfAction(c.action) + "\t" +
            (c.withTools ? "tools" : "keys") + "\n";
  return text.c_str();
}

// The key that types the first character of `text` on a US layout (Enter for a line end,
// Backspace for \b), as "modifiers\tcode" (see KeyText); "\t" when no key types it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelmo_web_key_typing(const char* text) {
  static std::string key;
  const kelmo::TypedKey typed =
      text != nullptr ? kelmo::KeyTyping(static_cast<unsigned char>(text[0])) : kelmo::TypedKey{};
  key = KeyText(typed.code, typed.shift ? kelmo::editor::kShift : 0);
  return key.c_str();
}

