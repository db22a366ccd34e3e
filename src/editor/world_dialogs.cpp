/*
 * Shows the list of boards and the dialogs for one board and for the world, all working on the
 * world in `gEditor.doc`. Changes to the list go through `ChangeList`, which makes each a history
 * step or a shown refusal; renaming and the two dialogs open steps of their own. The order is the
 * same throughout: begin the change, announce what will be touched, write, then end or cancel.
 * `chosen` is the list's own selection, separate from `gEditor.board`, the board the editor is on.
 */
#include "editor/world_dialogs.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "editor/board_list.h"
#include "editor/editor_keys.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/pickers.h"
#include "editor/settings_dialog.h"
#include "platform/keys.h"
#include "world/world_layout.h"
#include "worldtext/world_source.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kA = 30, kC = 46, kE = 18, kR = 19, kDelete = 211;
constexpr int kListTop = 3, kListRows = 19;

int BoardCount() { return static_cast<int>(gEditor.doc.world.Boards.size()); }

// Board 0 stands for no exit. A number past the last board gives an empty string, at which the
// dialog falls back to the bare number: in a world of 5 boards, exit 12 reads "12".
std::string BoardName(int board) {
  if (board <= 0 || board >= BoardCount()) return board == 0 ? "none" : "";
  return std::to_string(board) + " " + gEditor.doc.world.Boards[static_cast<size_t>(board)].Title;
}

// Runs a change of the board list as one step; the refusal is shown.
template <typename Change>
void ChangeList(const char* what, Change change) {
  History& h = gEditor.history;
  BeginChange(h, what, {gEditor.board, gEditor.x, gEditor.y});
  WillChangeWorld(h, gEditor.doc.world);
  // An empty refusal means the change was made. Otherwise the step is cancelled first and the
  // message shown after.
  const EditRefusal refusal = change(gEditor.doc.world);
  if (refusal.empty()) {
    EndChange(h);
  } else {
    CancelChange(h, gEditor.doc.world);
    ShowMessage(refusal);
  }
  gEditor.engineStale = true;
}

void DrawList(int chosen, int first) {
  DrawEditorScreen();
  DrawFrame(1, 1, kBoardWidth, kBoardHeight, "Boards");
  DrawField(3, 2, "Enter go to  A add  C copy  Del delete  R rename", 0x1E, 56);
  for (int i = 0; i < kListRows; ++i) {
    const int b = first + i;
    if (b >= BoardCount()) {
      DrawField(3, kListTop + i, "", kDialogText, 56);
      continue;
    }
    const BoardRecord& board = gEditor.doc.world.Boards[static_cast<size_t>(b)];
    std::string line = std::to_string(b);
    // `resize` both pads and cuts: the number takes 4 columns and a title is cut at 36, so the
    // stat counts line up.
    line.resize(4, ' ');
    line += board.Title;
    line.resize(40, ' ');
    line += std::to_string(board.Stats.size()) + " stats";
    DrawField(3, kListTop + i, line, b == chosen ? kDialogChosen : kDialogText, 56);
  }
  DrawField(3, 23, "Shift+Up, Shift+Down move   E settings   Esc closes", 0x1E, 56);
  ShowFrame();
}

}  // namespace

void ShowBoardList() {
  int chosen = gEditor.board, first = 0;
  bool redraw = true;
  for (;;) {
    // Up and Down may leave `chosen` at -1 or one past the end, and a deletion may shorten the
    // list; both are put right here before anything indexes with it.
    chosen = std::clamp(chosen, 0, BoardCount() - 1);
    // Scrolls just enough to keep `chosen` in view: with 25 chosen, `first` must lie in 7 to 25,
    // so a list at 0 moves to 7 and shows 7 to 25.
    first = std::clamp(first, std::max(0, chosen - kListRows + 1), chosen);
    if (redraw) DrawList(chosen, first);
    EditorEvent e;
    if (!NextEventOrBlink(e, redraw)) continue;
    if (!e.isKey) {
      // A press on a blank row below the last board is ignored. On a board it moves the selection,
      // and going there still takes Enter.
      if (e.pointer.action == PointerAction::Press && e.pointer.row >= kListTop && e.pointer.row < kListTop + kListRows &&
          first + e.pointer.row - kListTop < BoardCount()) {
        chosen = first + e.pointer.row - kListTop;
      } else if (e.pointer.action == PointerAction::Wheel && e.pointer.column <= kBoardWidth) {
        ScrollByWheel(e.pointer, BoardCount(), kListRows, first, chosen);
      }
      continue;
    }
    const bool shift = (e.key.modifiers & kShift) != 0;
    switch (e.key.code) {
      case KeyEscape: return;
      case KeyEnter:
        gEditor.board = chosen;
        gEditor.selecting = false;
        gEditor.engineStale = true;
        return;
      case KeyUp:
      case KeyDown: {
        const int to = chosen + (e.key.code == KeyUp ? -1 : 1);
        if (!shift) {
          chosen = to;
          break;
        }
        ChangeList("move board", [&](WorldRecord& w) { return MoveBoard(w, chosen, to); });
        if (to > 0 && to < BoardCount()) {
          if (gEditor.board == chosen) gEditor.board = to;
          else if (gEditor.board == to) gEditor.board = chosen;
          chosen = to;
        }
        break;
      }
      case kA:
        ChangeList("add board", [](WorldRecord& w) { return AddBoard(w, "New board"); });
        chosen = BoardCount() - 1;
        break;
      case kC:
        ChangeList("copy board", [&](WorldRecord& w) { return CopyBoard(w, chosen); });
        if (gEditor.board > chosen) ++gEditor.board;
        ++chosen;
        break;
      case kDelete:
        if (!AskYesNo("Delete board " + std::to_string(chosen) + "? (Ctrl+Z brings it back)")) break;
        ChangeList("delete board", [&](WorldRecord& w) { return DeleteBoard(w, chosen); });
        if (gEditor.board >= chosen && gEditor.board > 0 && chosen > 0) --gEditor.board;
        break;
      case kR: {
        std::string title = gEditor.doc.world.Boards[static_cast<size_t>(chosen)].Title;
        // Asked before the step begins, so a dismissed question leaves no change open.
        if (!AskText("Title:", title, layout::kTitleSize)) break;
        History& h = gEditor.history;
        // The place recorded is the renamed board, which need not be the one on show.
        BeginChange(h, "rename board", {chosen, gEditor.x, gEditor.y});
        WillChangeBoard(h, gEditor.doc.world, chosen);
        gEditor.doc.world.Boards[static_cast<size_t>(chosen)].Title = title;
        gEditor.doc.world.Boards[static_cast<size_t>(chosen)].SizeField.reset();
        EndChange(h);
        break;
      }
      case kE: EditBoardSettings(chosen); break;
      default: break;
    }
    // The list may be shorter by now, and `gEditor.board` is an index into it.
    gEditor.board = std::clamp(gEditor.board, 0, BoardCount() - 1);
  }
}

void EditBoardSettings(int board) {
  // Positions in `d.settings` below; the two lists have to change together.
  enum : size_t { kTitle, kNorth, kSouth, kWest, kEast, kDark, kShots, kReenter, kTime, kMessage };
  History& h = gEditor.history;
  BeginChange(h, "board settings", {board, gEditor.x, gEditor.y});
  WillChangeBoard(h, gEditor.doc.world, board);
  // `store` writes through this reference, so `Boards` must not be resized while the dialog runs.
  BoardRecord& b = gEditor.doc.world.Boards[static_cast<size_t>(board)];
  // The tuple holds copies, not references, so `before` stays put while `store` writes to the
  // board. A field added to the dialog must be added here too, or a change to it alone would be
  // cancelled.
  auto fields = [](const BoardRecord& r) {
    return std::tuple(r.Title, r.ExitNorth, r.ExitSouth, r.ExitWest, r.ExitEast, r.Dark, r.ShotLimit, r.Reenter,
                      r.TimeLimit, r.Message);
  };
  const auto before = fields(b);
  const int last = BoardCount() - 1;
  SettingsDialog d;
  d.title = "Board " + std::to_string(board);
  d.settings = {TextSetting("Title", b.Title, layout::kTitleSize),
                NumberSetting("Exit north", 0, last, b.ExitNorth),
                NumberSetting("Exit south", 0, last, b.ExitSouth),
                NumberSetting("Exit west", 0, last, b.ExitWest),
                NumberSetting("Exit east", 0, last, b.ExitEast),
                NumberSetting("Dark (0 no, 1 yes)", 0, 1, b.Dark),
                NumberSetting("Shots allowed", 0, 255, b.ShotLimit),
                NumberSetting("Re-enter when hurt (0, 1)", 0, 1, b.Reenter),
                NumberSetting("Time limit (0 none)", 0, 32767, b.TimeLimit),
                TextSetting("Message", b.Message, layout::kMessageSize)};
  d.shown = [&](const Setting& s) -> std::string {
    for (size_t exit : {kNorth, kSouth, kWest, kEast})
      if (&s == &d.settings[exit]) return BoardName(s.value);
    return {};
  };
  d.store = [&](const std::vector<Setting>& s) {
    b.Title = s[kTitle].text;
    b.ExitNorth = static_cast<uint8_t>(s[kNorth].value);
    b.ExitSouth = static_cast<uint8_t>(s[kSouth].value);
    b.ExitWest = static_cast<uint8_t>(s[kWest].value);
    b.ExitEast = static_cast<uint8_t>(s[kEast].value);
    b.Dark = static_cast<uint8_t>(s[kDark].value);
    b.ShotLimit = static_cast<uint8_t>(s[kShots].value);
    b.Reenter = static_cast<uint8_t>(s[kReenter].value);
    b.TimeLimit = static_cast<int16_t>(s[kTime].value);
    b.Message = s[kMessage].text;
  };
  RunSettings(d);
  // `RunSettings` returns on Escape without a last `store`, so this one also covers a dialog
  // closed at once; the values are then the board's own.
  d.store(d.settings);
  if (fields(b) != before) {
    b.SizeField.reset();
    EndChange(h);
  } else {
    CancelChange(h, gEditor.doc.world);
  }
}

void EditWorldSettings() {
  // The keys follow on from `kFirstKey`: key 1 is at position 4 and key 7 at position 10.
  enum : size_t { kAmmo, kGems, kHealth, kStart, kFirstKey };
  History& h = gEditor.history;
  WorldRecord& w = gEditor.doc.world;
  BeginChange(h, "world settings", {gEditor.board, gEditor.x, gEditor.y});
  WillChangeHeader(h, w);
  const auto keysBefore = w.Keys;
  const int16_t before[] = {w.Ammo, w.Gems, w.Health, w.StartBoard};
  SettingsDialog d;
  d.title = "World";
  // The start board is clamped into the list before it becomes a row, because `shown` indexes
  // `Boards` with the row's value.
  d.settings = {NumberSetting("Ammo", 0, 32767, w.Ammo), NumberSetting("Gems", 0, 32767, w.Gems),
                NumberSetting("Health", 0, 32767, w.Health),
                NumberSetting("Start board", 0, BoardCount() - 1, std::clamp<int>(w.StartBoard, 0, BoardCount() - 1))};
  // The seven keys take colours 9 to 15. For the row, a key's byte becomes 0 or 1, with any
  // non-zero byte counting as 1.
  for (int k = 0; k < 7; ++k)
    d.settings.push_back(NumberSetting("Key " + std::to_string(k + 1) + " (" + worldtools::ColourName(9 + k) + ", 0 1)",
                                       0, 1, w.Keys[static_cast<size_t>(k)] != 0));
  d.shown = [&](const Setting& s) -> std::string {
    if (&s == &d.settings[kStart])
      return std::to_string(s.value) + " " + gEditor.doc.world.Boards[static_cast<size_t>(s.value)].Title;
    return {};
  };
  d.store = [&](const std::vector<Setting>& s) {
    w.Ammo = static_cast<int16_t>(s[kAmmo].value);
    w.Gems = static_cast<int16_t>(s[kGems].value);
    w.Health = static_cast<int16_t>(s[kHealth].value);
    w.StartBoard = static_cast<int16_t>(s[kStart].value);
    // A key's byte is written when it goes between zero and non-zero, and kept otherwise: a byte
    // of 5 shows as 1 and stays 5, so storing an untouched row does not count as a change.
    for (size_t k = 0; k < 7; ++k)
      if ((w.Keys[k] != 0) != (s[kFirstKey + k].value != 0)) w.Keys[k] = static_cast<uint8_t>(s[kFirstKey + k].value);
  };
  RunSettings(d);
  const int16_t after[] = {w.Ammo, w.Gems, w.Health, w.StartBoard};
  if (!std::equal(std::begin(before), std::end(before), std::begin(after)) || w.Keys != keysBefore) EndChange(h);
  else CancelChange(h, w);
}

}  // namespace kelmo::editor
