// The editor's keys and mouse actions: one table that the editor dispatches from and
// that its help screen and docs/editor.md are checked against.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace kelmo::editor {

enum class EditorAction : uint8_t {
  None,
  MoveUp, MoveDown, MoveLeft, MoveRight,
  SelectUp, SelectDown, SelectLeft, SelectRight,
  JumpUp, JumpDown, JumpLeft, JumpRight,
  Plot, ToggleDraw, Erase, Fill,
  PickElement, PickColour, PickCharacter, Grab, TypeText, EditCell, BoardList, WorldSettings, StatList, Checker,
  Undo, Redo, Copy, Cut, Paste, Save, PlayTest, Help, Leave,
  // The mouse.
  PointerPlot, PointerGrab, PointerSelect, PointerScroll,
};

enum KeyModifier : uint8_t { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };

struct EditorKey {
  uint8_t code;          // DirectInput key code; 0 for a mouse action
  uint8_t modifiers;     // the KeyModifier bits held with it
  std::string_view keys;  // as the help and docs/editor.md name it ("Ctrl+Z")
  std::string_view help;  // what it does
  EditorAction action;
};

std::span<const EditorKey> EditorKeys();

// The action of a key pressed with these modifiers; None when it has none. Shift is
// ignored where the table has no row for it.
EditorAction ActionOfKey(uint8_t code, uint8_t modifiers);

// Whether a press that typed `typed` (the font's code, 0 for none) with these modifiers
// typed an AltGr character: AltGr holds Ctrl and Alt (Windows reports it so), and what it
// types is text, not a Ctrl or Alt command.
bool IsAltGrCharacter(uint8_t modifiers, uint8_t typed);

}  // namespace kelmo::editor
