/*
 * Maps a key code and its modifier bits to an editor action through one constant table, which is
 * also handed out whole, with the names and help text of its rows. A lookup first wants exactly
 * the modifiers given and then tries again without Shift, so a row with Shift wins over the plain
 * one. The AltGr test does not use the table: it tells from the modifiers and the typed character
 * whether a press is text.
 */
#include "editor/editor_keys.h"

#include "platform/keys.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kTab = 15, kDelete = 211, kBackspace = 14, kF1 = 59, kF2 = 60, kF5 = 63, kF8 = 66;
constexpr uint8_t kB = 48, kI = 23, kC = 46, kE = 18, kF = 33, kG = 34, kK = 37, kS = 31, kV = 47, kX = 45, kZ = 44;

using A = EditorAction;
// Rows are searched from the top and the first match wins, so a second row with the same code and
// modifiers would not be reached. Several rows may share an action, as Ctrl+Up and Alt+Up both
// give JumpUp. The mouse rows have code 0 and are there for their texts.
constexpr EditorKey kKeys[] = {
    {KeyUp, kNoModifier, "Up", "move the cursor", A::MoveUp},
    {KeyDown, kNoModifier, "Down", "move the cursor", A::MoveDown},
    {KeyLeft, kNoModifier, "Left", "move the cursor", A::MoveLeft},
    {KeyRight, kNoModifier, "Right", "move the cursor", A::MoveRight},
    {KeyUp, kShift, "Shift+Up", "extend the selection", A::SelectUp},
    {KeyDown, kShift, "Shift+Down", "extend the selection", A::SelectDown},
    {KeyLeft, kShift, "Shift+Left", "extend the selection", A::SelectLeft},
    {KeyRight, kShift, "Shift+Right", "extend the selection", A::SelectRight},
    {KeyUp, kControl, "Ctrl+Up", "jump 10 cells", A::JumpUp},
    {KeyDown, kControl, "Ctrl+Down", "jump 10 cells", A::JumpDown},
    {KeyLeft, kControl, "Ctrl+Left", "jump 10 cells", A::JumpLeft},
    {KeyRight, kControl, "Ctrl+Right", "jump 10 cells", A::JumpRight},
    {KeyUp, kAlt, "Alt+Up", "jump 10 cells (where Ctrl is taken)", A::JumpUp},
    {KeyDown, kAlt, "Alt+Down", "jump 10 cells", A::JumpDown},
    {KeyLeft, kAlt, "Alt+Left", "jump 10 cells", A::JumpLeft},
    {KeyRight, kAlt, "Alt+Right", "jump 10 cells", A::JumpRight},
    {KeySpace, kNoModifier, "Space", "plot the brush", A::Plot},
    {kTab, kNoModifier, "Tab", "draw mode on or off: moving plots", A::ToggleDraw},
    {kDelete, kNoModifier, "Delete", "erase the cell (or the selection)", A::Erase},
    {kBackspace, kNoModifier, "Backspace", "erase the cell (or the selection)", A::Erase},
    {kF, kNoModifier, "F", "flood-fill with the brush", A::Fill},
    {kE, kNoModifier, "E", "pick an element", A::PickElement},
    {kC, kNoModifier, "C", "pick a colour", A::PickColour},
    {kK, kNoModifier, "K", "pick a character", A::PickCharacter},
    {kG, kNoModifier, "G", "copy the cell into the brush", A::Grab},
    {KeyT, kNoModifier, "T", "type text onto the board", A::TypeText},
    {KeyEnter, kNoModifier, "Enter", "edit the cell's stat; on an empty cell pick an element", A::EditCell},
    {kB, kNoModifier, "B", "the board list: go to, add, copy, delete, rename, move, settings", A::BoardList},
    {kI, kNoModifier, "I", "the world settings", A::WorldSettings},
    {kS, kNoModifier, "S", "the stat list of the board", A::StatList},
    {kF2, kNoModifier, "F2", "the checker's findings on the whole world", A::Checker},
    {kZ, kControl, "Ctrl+Z", "undo", A::Undo},
    {KeyY, kControl, "Ctrl+Y", "redo", A::Redo},
    {kC, kControl, "Ctrl+C", "copy the selection", A::Copy},
    {kX, kControl, "Ctrl+X", "cut the selection", A::Cut},
    {kV, kControl, "Ctrl+V", "paste at the cursor", A::Paste},
    {kS, kControl, "Ctrl+S", "save", A::Save},
    {kF5, kNoModifier, "F5", "play-test from the cursor (Escape comes back)", A::PlayTest},
    {kF8, kNoModifier, "F8", "play-test, where F5 is taken (a browser reloads with it)", A::PlayTest},
    {kF1, kNoModifier, "F1", "this help", A::Help},
    {KeyEscape, kNoModifier, "Escape", "clear the selection; leave (asks when unsaved)", A::Leave},
    {0, kNoModifier, "Left button", "plot; a drag draws", A::PointerPlot},
    {0, kNoModifier, "Right button", "copy the cell into the brush", A::PointerGrab},
    {0, kNoModifier, "Middle button", "move the cursor; a drag selects", A::PointerSelect},
    {0, kNoModifier, "Wheel", "scroll the board list, the stat and checker lists, this help or a program", A::PointerScroll},
};

}  // namespace

std::span<const EditorKey> EditorKeys() { return kKeys; }

EditorAction ActionOfKey(uint8_t code, uint8_t modifiers) {
  // The mouse rows carry code 0, so without this test a character typed with no key of its own
  // would match the first of them and plot.
  if (code == 0) return A::None;
  for (const EditorKey& k : kKeys)
    if (k.code == code && k.modifiers == modifiers) return k.action;
  // Shift+F has no row, so this second pass drops the Shift bit and finds Fill, while Shift+Up has
  // already matched SelectUp above. Other modifiers stay: Ctrl+Shift+Z (3) becomes Ctrl+Z (2) and
  // gives Undo.
  if ((modifiers & kShift) != 0)
    for (const EditorKey& k : kKeys)
      if (k.code == code && k.modifiers == (modifiers & ~kShift)) return k.action;
  return A::None;
}

// Both bits must be held and a character typed: modifiers 6 with a character pass, Ctrl alone (2)
// or Ctrl+Alt with nothing typed do not. Shift is masked out, so 7 with a character passes as
// well.
bool IsAltGrCharacter(uint8_t modifiers, uint8_t typed) {
  return typed != 0 && (modifiers & (kControl | kAlt)) == (kControl | kAlt);
}

}  // namespace kelmo::editor
