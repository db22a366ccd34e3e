/*
 * Shows the stats of the board on show and the checker's findings as full-screen lists, and takes
 * the cursor to the entry chosen. Each list builds its lines and details in the order of its
 * source, so the index ChooseEntry returns also picks the stat or finding. ChooseEntry runs its
 * own event loop until an entry is chosen or Escape pressed. GoTo then moves the cursor and marks
 * the engine's board stale, and a finding in a program opens that program at its line.
 */
#include "editor/lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/board_edits.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "editor/stat_settings.h"
#include "platform/keys.h"
#include "worldtext/world_check.h"

namespace kelmo::editor {
namespace {

constexpr int kTop = 3, kRows = 19, kRight = 80;
constexpr uint8_t kPageUp = 201, kPageDown = 209;
constexpr const char* kCheckedName = "world";

// A list over the whole screen; the chosen entry's `detail` shows in full below it.
// Returns the entry Enter (or a click) chose, or -1 on Escape.
int ChooseEntry(const std::string& title, const std::vector<std::string>& entries,
                const std::vector<std::string>& details, const std::string& empty) {
  int chosen = 0, first = 0;
  bool redraw = true;
  for (;;) {
    const int count = static_cast<int>(entries.size());
    // Keeps the chosen entry among the rows on show: with 25 chosen, first is at least 7, which
    // shows 7 to 25; when the choice goes up to 3, first comes down to 3 with it.
    first = std::clamp(first, std::max(0, chosen - kRows + 1), std::max(0, chosen));
    if (redraw) {
      DrawFrame(1, 1, kRight, kBoardHeight, title);
      DrawField(3, 2, count == 0 ? empty : "Enter goes there   Esc closes", 0x1E, 76);
      for (int i = 0; i < kRows; ++i) {
        const int at = first + i;
        DrawField(3, kTop + i, at < count ? entries[static_cast<size_t>(at)] : "",
                  at == chosen && at < count ? kDialogChosen : kDialogText, 76);
      }
      const std::string detail = chosen < static_cast<int>(details.size()) ? details[static_cast<size_t>(chosen)] : "";
      // A detail of 100 characters puts 76 on row 23 and 24 on row 24; what lies past 152 is not
      // shown.
      DrawField(3, 23, detail.substr(0, std::min<size_t>(detail.size(), 76)), 0x1F, 76);
      DrawField(3, 24, detail.size() > 76 ? detail.substr(76, 76) : "", 0x1F, 76);
      ShowFrame();
    }
    EditorEvent e;
    if (!NextEventOrBlink(e, redraw)) continue;
    if (!e.isKey) {
      // Row kTop shows entry first, so with first at 7 a press on row 5 returns 9. The test
      // against count refuses the blank rows below a short list.
      if (e.pointer.action == PointerAction::Press && e.pointer.row >= kTop && e.pointer.row < kTop + kRows &&
          first + e.pointer.row - kTop < count)
        return first + e.pointer.row - kTop;
      if (e.pointer.action == PointerAction::Wheel) ScrollByWheel(e.pointer, count, kRows, first, chosen);
      continue;
    }
    switch (e.key.code) {
      case KeyEscape: return -1;
      case KeyEnter:
        // An empty list has no index to return, so Enter does nothing there and Escape is the way
        // out.
        if (count > 0) return chosen;
        break;
      case KeyUp: chosen = std::max(chosen - 1, 0); break;
      case KeyDown: chosen = std::min(chosen + 1, std::max(count - 1, 0)); break;
      case kPageUp: chosen = std::max(chosen - kRows, 0); break;
      case kPageDown: chosen = std::min(chosen + kRows, std::max(count - 1, 0)); break;
      default: break;
    }
  }
}

// The object's name: its program's first line when that is "@name".
std::string ObjectName(const StatRecord& s) {
  if (s.Program.empty() || s.Program[0] != '@') return {};
  // With no '\r' in the program, find returns npos and the whole text is the name. The '@' stays
  // in it.
  return s.Program.substr(0, s.Program.find('\r'));
}

void GoTo(int board, int x, int y) {
  gEditor.board = board;
  // A stat's place may lie off the board, while the cursor has to be on it: the sidebar reads the
  // cell beneath.
  gEditor.x = std::clamp(x, 1, kBoardWidth);
  gEditor.y = std::clamp(y, 1, kBoardHeight);
  gEditor.selecting = false;
  gEditor.engineStale = true;
}

}  // namespace

void ShowStatList() {
  const BoardRecord& board = CurrentBoard();
  std::vector<std::string> entries, details;
  for (size_t i = 0; i < board.Stats.size(); ++i) {
    const StatRecord& s = board.Stats[i];
    const uint8_t element = InPlayArea(s.X, s.Y) ? board.At(s.X, s.Y).Element : 0;
    std::string line = std::to_string(i);
    // Each resize pads or cuts to where the next column starts, 5 for the place, 13 for the
    // element and 32 for the cycle, so a long label cannot push the rest out of line.
    line.resize(5, ' ');
    line += std::to_string(s.X) + "," + std::to_string(s.Y);
    line.resize(13, ' ');
    line += ElementLabel(element);
    line.resize(32, ' ');
    line += "cycle " + std::to_string(s.Cycle) + "  " + ObjectName(s);
    entries.push_back(line);
    details.push_back(s.Length > 0 ? std::to_string(s.Program.size()) + " bytes of program" : "");
  }
  const int chosen = ChooseEntry("Stats of board " + std::to_string(gEditor.board), entries, details, "No stats");
  if (chosen < 0) return;
  GoTo(gEditor.board, board.Stats[static_cast<size_t>(chosen)].X, board.Stats[static_cast<size_t>(chosen)].Y);
}

void ShowCheckerList() {
  std::vector<uint8_t> bytes;
  try {
    // The checker works on the world's bytes, so the record is turned into them first; if that
    // throws, the reason shows as a message and no list opens.
    bytes = DocumentBytes(gEditor.doc.world);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return;
  }
  const std::vector<worldtools::Finding> findings = worldtools::CheckWorld(kCheckedName, bytes);
  // Has the next drawing of the board copy it into the engine's world again after the check, even
  // when the user leaves the list with Escape.
  gEditor.engineStale = true;
  std::vector<std::string> entries, details;
  for (const worldtools::Finding& f : findings) {
    const std::string where = worldtools::PlaceText(f.place);
    entries.push_back(std::string(f.error ? "error   " : "warning ") + (where.empty() ? "the world" : where) + ": " + f.text);
    details.push_back(f.text);
  }
  const int chosen = ChooseEntry("The checker's findings", entries, details, "The checker finds nothing to say");
  if (chosen < 0) return;
  const worldtools::FindingPlace& place = findings[static_cast<size_t>(chosen)].place;
  // A finding about the world as a whole names no board, so there is nowhere to go; a board number
  // past the record's last is passed over too.
  if (!place.board || *place.board >= static_cast<int>(gEditor.doc.world.Boards.size())) return;
  // A finding with neither stat nor cell keeps the cursor's present x and y on the board it names;
  // when it has both, the stat's place is used.
  int x = gEditor.x, y = gEditor.y;
  if (place.stat) x = place.stat->x, y = place.stat->y;
  else if (place.cell) x = place.cell->x, y = place.cell->y;
  GoTo(*place.board, x, y);
  if (place.stat && place.programLine) EditStatProgram(place.stat->slot, *place.programLine - 1, place.column.value_or(1) - 1);
}

}  // namespace kelmo::editor
