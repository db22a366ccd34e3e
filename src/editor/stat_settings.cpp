#include "editor/stat_settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "display/text_screen.h"
#include "editor/board_edits.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "editor/pickers.h"
#include "editor/program_editor.h"
#include "platform/keys.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kBackspace = 14, kPageUp = 201, kPageDown = 209;
constexpr int kLeft = 5, kRight = 56, kTop = 4;

// What the parameters mean to an element here; a null is a plain "Parameter N".
struct StatWords {
  uint8_t element;
  const char* p1;
  const char* p2;
  const char* p3;
};
constexpr StatWords kWords[] = {
    {Object, "Character", "Locked (0 no, 1 yes)", nullptr},
    {Bomb, "Fuse (0 unlit, 1-9 lit)", nullptr, nullptr},
    {Bullet, "Fired by the player (0) or not", nullptr, nullptr},
    {MessageTimer, nullptr, "Time left", nullptr},
    {Lion, "Intelligence (not read here)", nullptr, nullptr},
    {Tiger, "Intelligence (not read here)", "Firing rate (not read here)", nullptr},
    {Passage, nullptr, nullptr, "Leads to board"},
};

enum class FieldKind : uint8_t { Number, Character, Board, Program };

struct Field {
  std::string label;
  FieldKind kind;
  int low;
  int high;
  int value;
};

std::vector<Field> FieldsOf(const StatRecord& s, uint8_t element) {
  const StatWords* words = nullptr;
  for (const StatWords& w : kWords)
    if (w.element == element) words = &w;
  const char* p1 = words && words->p1 ? words->p1 : "Parameter 1";
  const char* p2 = words && words->p2 ? words->p2 : "Parameter 2";
  const char* p3 = words && words->p3 ? words->p3 : "Parameter 3";
  const bool pusher = element == Pusher;
  std::vector<Field> fields = {
      {"Cycle (ticks between moves)", FieldKind::Number, 0, 255, s.Cycle},
      {pusher ? "Step X (pushing direction)" : "Step X", FieldKind::Number, -128, 127, s.StepX},
      {pusher ? "Step Y (pushing direction)" : "Step Y", FieldKind::Number, -128, 127, s.StepY},
      {p1, element == Object ? FieldKind::Character : FieldKind::Number, 0, 255, s.P1},
      {p2, FieldKind::Number, 0, 255, s.P2},
      {p3, element == Passage ? FieldKind::Board : FieldKind::Number, 0,
       element == Passage ? static_cast<int>(gEditor.doc.world.Boards.size()) - 1 : 255, s.P3},
  };
  if (element == Object) fields.push_back({"Program", FieldKind::Program, 0, 0, s.Length});
  return fields;
}

void Store(StatRecord& s, const std::vector<Field>& f) {
  s.Cycle = static_cast<int16_t>(f[0].value);
  s.StepX = static_cast<int16_t>(f[1].value);
  s.StepY = static_cast<int16_t>(f[2].value);
  s.P1 = static_cast<uint8_t>(f[3].value);
  s.P2 = static_cast<uint8_t>(f[4].value);
  s.P3 = static_cast<uint8_t>(f[5].value);
}

std::string Shown(const Field& f, const StatRecord& s) {
  switch (f.kind) {
    case FieldKind::Character: return std::string(1, static_cast<char>(f.value)) + "  (" + std::to_string(f.value) + ", Enter picks)";
    case FieldKind::Board: return std::to_string(f.value) + "  " + gEditor.doc.world.Boards[static_cast<size_t>(f.value)].Title;
    case FieldKind::Program:
      if (s.Length < 0) return "the program of stat " + std::to_string(-s.Length);
      return std::to_string(s.Program.size()) + " bytes, Enter edits";
    case FieldKind::Number: break;
  }
  return std::to_string(f.value);
}

}  // namespace

bool EditStatAtCursor() {
  const int slot = StatAt(CurrentBoard(), gEditor.x, gEditor.y);
  if (slot < 0) return false;
  History& h = gEditor.history;
  BeginChange(h, "stat", {gEditor.board, gEditor.x, gEditor.y});
  WillChangeBoard(h, gEditor.doc.world, gEditor.board);
  const StatRecord before = CurrentBoard().Stats[static_cast<size_t>(slot)];
  const uint8_t element = CurrentBoard().At(gEditor.x, gEditor.y).Element;
  std::vector<Field> fields = FieldsOf(before, element);
  size_t chosen = 0;
  std::string typed;
  bool redraw = true;
  for (bool done = false; !done;) {
    StatRecord& stat = CurrentBoard().Stats[static_cast<size_t>(slot)];
    if (redraw) {
      DrawEditorScreen();
      DrawFrame(kLeft, kTop, kRight, kTop + 4 + static_cast<int>(fields.size()),
                ElementLabel(element) + " at " + std::to_string(gEditor.x) + "," + std::to_string(gEditor.y) +
                    (slot == 0 ? " (the player)" : ""));
      for (size_t i = 0; i < fields.size(); ++i) {
        const uint8_t colour = i == chosen ? kDialogChosen : kDialogText;
        DrawField(kLeft + 2, kTop + 2 + static_cast<int>(i), fields[i].label, kDialogText, 30);
        DrawField(kLeft + 33, kTop + 2 + static_cast<int>(i), Shown(fields[i], stat), colour, 18);
      }
      DrawField(kLeft + 2, kTop + 3 + static_cast<int>(fields.size()), "Left, Right, digits change; Esc closes",
                0x17, kRight - kLeft - 3);
      ShowFrame();
    }
    EditorEvent e;
    redraw = NextEvent(e);
    if (!redraw) {
      redraw = BlinkDue();
      continue;
    }
    if (!e.isKey) continue;
    Field& f = fields[chosen];
    const int step = e.key.code == kPageUp || e.key.code == kPageDown ? 10 : 1;
    switch (e.key.code) {
      case KeyEscape: done = true; break;
      case KeyUp: chosen = chosen == 0 ? fields.size() - 1 : chosen - 1; typed.clear(); break;
      case KeyDown: chosen = (chosen + 1) % fields.size(); typed.clear(); break;
      case KeyLeft:
      case kPageDown:
        if (f.kind != FieldKind::Program) f.value = std::max(f.low, f.value - step);
        break;
      case KeyRight:
      case kPageUp:
        if (f.kind != FieldKind::Program) f.value = std::min(f.high, f.value + step);
        break;
      case KeyEnter:
        if (f.kind == FieldKind::Character) {
          uint8_t c = static_cast<uint8_t>(f.value);
          if (PickCharacter(c)) f.value = c;
        } else if (f.kind == FieldKind::Program && stat.Length >= 0) {
          std::string program = stat.Program;
          if (EditProgram(program, slot)) {
            CurrentBoard().Stats[static_cast<size_t>(slot)].Program = program;
            CurrentBoard().Stats[static_cast<size_t>(slot)].Length = static_cast<int16_t>(program.size());
            CurrentBoard().SizeField.reset();
          }
        }
        break;
      case kBackspace:
        if (!typed.empty()) typed.pop_back();
        if (f.kind != FieldKind::Program) f.value = std::clamp(typed.empty() ? 0 : std::atoi(typed.c_str()), f.low, f.high);
        break;
      default:
        if (f.kind != FieldKind::Program && ((e.key.typed >= '0' && e.key.typed <= '9') || (e.key.typed == '-' && typed.empty()))) {
          typed += e.key.typed;
          f.value = std::clamp(std::atoi(typed.c_str()), f.low, f.high);
        }
        break;
    }
    Store(CurrentBoard().Stats[static_cast<size_t>(slot)], fields);
  }
  const StatRecord& after = CurrentBoard().Stats[static_cast<size_t>(slot)];
  const bool changed = after.Cycle != before.Cycle || after.StepX != before.StepX || after.StepY != before.StepY ||
                       after.P1 != before.P1 || after.P2 != before.P2 || after.P3 != before.P3 ||
                       after.Program != before.Program;
  if (changed) {
    CurrentBoard().SizeField.reset();
    EndChange(h);
  } else {
    CancelChange(h, gEditor.doc.world);
  }
  gEditor.engineStale = true;
  return true;
}

}  // namespace kelmo::editor
