/*
 * Edits one stat of the current board through the settings dialog, or its program alone through
 * the program editor. Both ways open a history change and announce the board before anything is
 * written, then end the change if something differs and cancel it if not. The dialog's rows go to
 * and from the stat by position: `SettingsOf` lays them out and the `store` hook writes them back.
 * A stat with a negative `Length` uses another stat's program, which is not opened from here.
 */
#include "editor/stat_settings.h"

#include <string>
#include <vector>

#include "editor/board_edits.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "editor/pickers.h"
#include "editor/program_editor.h"
#include "editor/settings_dialog.h"

namespace kelmo::editor {
namespace {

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
    {Bullet, "Fired by the player (0)", nullptr, nullptr},
    {MessageTimer, nullptr, "Time left", nullptr},
    {Lion, "Intelligence (not read here)", nullptr, nullptr},
    {Tiger, "Intelligence (not read here)", "Firing rate (not read here)", nullptr},
    {Passage, nullptr, nullptr, "Leads to board"},
};

// The order must match the list built in `SettingsOf`, since `store` and `shown` index by it; a
// row put in between moves the later ones.
enum Row : size_t { kCycle, kStepX, kStepY, kP1, kP2, kP3, kProgram };

// Opens the stat's program in the program editor; true when its text changed.
bool EditProgramOf(int slot, int line, int column) {
  StatRecord& stat = CurrentBoard().Stats[static_cast<size_t>(slot)];
  // The editor works on a copy, so a false return leaves the stat as it was.
  std::string program = stat.Program;
  if (!EditProgram(program, slot, line, column)) return false;
  stat.Program = program;
  stat.Length = static_cast<int16_t>(program.size());
  CurrentBoard().SizeField.reset();
  return true;
}

// Values go in unclamped: a Cycle of 420 shows as 420 and is stored back as 420 until a key alters
// it; Right then brings it to 255.
std::vector<Setting> SettingsOf(const StatRecord& s, uint8_t element) {
  const StatWords* words = nullptr;
  for (const StatWords& w : kWords)
    if (w.element == element) words = &w;
  const bool pusher = element == Pusher;
  std::vector<Setting> settings = {
      NumberSetting("Cycle (ticks between acts)", 0, 255, s.Cycle),
      NumberSetting(pusher ? "Step X (the way it pushes)" : "Step X", -128, 127, s.StepX),
      NumberSetting(pusher ? "Step Y (the way it pushes)" : "Step Y", -128, 127, s.StepY),
      NumberSetting(words && words->p1 ? words->p1 : "Parameter 1", 0, 255, s.P1),
      NumberSetting(words && words->p2 ? words->p2 : "Parameter 2", 0, 255, s.P2),
      NumberSetting(words && words->p3 ? words->p3 : "Parameter 3", 0,
                    element == Passage ? static_cast<int>(gEditor.doc.world.Boards.size()) - 1 : 255, s.P3),
  };
  if (element == Object) settings.push_back(ActionSetting("Program"));
  return settings;
}

}  // namespace

bool EditStatAtCursor() {
  const int slot = StatAt(CurrentBoard(), gEditor.x, gEditor.y);
  if (slot < 0) return false;
  History& h = gEditor.history;
  BeginChange(h, "stat", {gEditor.board, gEditor.x, gEditor.y});
  WillChangeBoard(h, gEditor.doc.world, gEditor.board);
  // Looked up afresh at each call, so no reference into `Stats` is held here while the dialog
  // runs.
  auto stat = [slot]() -> StatRecord& { return CurrentBoard().Stats[static_cast<size_t>(slot)]; };
  // A copy, program included, for the comparison after the dialog.
  const StatRecord before = stat();
  const uint8_t element = CurrentBoard().At(gEditor.x, gEditor.y).Element;
  SettingsDialog d;
  d.title = ElementLabel(element) + " at " + std::to_string(gEditor.x) + "," + std::to_string(gEditor.y) +
            (slot == 0 ? ", the player" : "");
  d.settings = SettingsOf(before, element);
  // Rows are told apart by address, so `d.settings` must not be resized or replaced while the
  // dialog runs. An empty return leaves the wording to the dialog.
  d.shown = [&](const Setting& s) -> std::string {
    if (&s == &d.settings[kP1] && element == Object)
      return std::string(1, static_cast<char>(s.value)) + "  (" + std::to_string(s.value) + "; Enter picks)";
    if (&s == &d.settings[kP3] && element == Passage)
      return std::to_string(s.value) + " " + gEditor.doc.world.Boards[static_cast<size_t>(s.value)].Title;
    // A `Length` of -3 reads "that of stat 3".
    if (s.kind == SettingKind::Action)
      return stat().Length < 0 ? "that of stat " + std::to_string(-stat().Length)
                               : std::to_string(stat().Program.size()) + " bytes; Enter edits";
    return {};
  };
  d.enter = [&](Setting& s) {
    if (&s == &d.settings[kP1] && element == Object) {
      uint8_t c = static_cast<uint8_t>(s.value);
      if (PickCharacter(c)) s.value = c;
    } else if (s.kind == SettingKind::Action && stat().Length >= 0) {
      // The result can be dropped: a changed program shows up in the comparison with `before`, and
      // so joins the same history step as the numbers.
      EditProgramOf(slot, 0, 0);
    }
  };
  d.store = [&](const std::vector<Setting>& s) {
    StatRecord& r = stat();
    r.Cycle = static_cast<int16_t>(s[kCycle].value);
    r.StepX = static_cast<int16_t>(s[kStepX].value);
    r.StepY = static_cast<int16_t>(s[kStepY].value);
    r.P1 = static_cast<uint8_t>(s[kP1].value);
    r.P2 = static_cast<uint8_t>(s[kP2].value);
    r.P3 = static_cast<uint8_t>(s[kP3].value);
  };
  RunSettings(d);
  // `store` has already written each key's result to the board, so the board's own stat is what
  // gets compared.
  const StatRecord& after = stat();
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

bool EditStatProgram(int slot, int line, int column) {
  const std::vector<StatRecord>& stats = CurrentBoard().Stats;
  // The slot is tested first because the `Length` test indexes with it.
  if (slot < 0 || slot >= static_cast<int>(stats.size()) || stats[static_cast<size_t>(slot)].Length < 0) return false;
  History& h = gEditor.history;
  BeginChange(h, "program", {gEditor.board, gEditor.x, gEditor.y});
  WillChangeBoard(h, gEditor.doc.world, gEditor.board);
  if (EditProgramOf(slot, line, column)) EndChange(h);
  else CancelChange(h, gEditor.doc.world);
  gEditor.engineStale = true;
  return true;
}

}  // namespace kelmo::editor
