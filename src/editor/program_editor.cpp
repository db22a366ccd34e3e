/*
 * Edits one object's program in a full-screen loop until Escape. ProgramEditor holds the text as
 * separate lines; a key that changes them first saves the state for undo and sets a time for the
 * next check, and Run calls Recheck when that time has come. CheckProgram then tests the text
 * inside a copy of the world, and Draw shows its findings beside the lines. The caller's string is
 * written only when Run ends.
 */
#include "editor/program_editor.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "display/text_screen.h"
#include "editor/editor_keys.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "world/world_layout.h"
#include "worldtext/world_check.h"

namespace kelmo::editor {
namespace {

constexpr char kLineEnd = '\r';
// Row 1 is the status line, and rows 24 and 25 hold the key hints and the note. Columns 1 and 2
// hold a line's mark and a gap, which leaves columns 3 to 80 for text.
constexpr int kFirstRow = 2, kLastRow = 23, kTextColumn = 3, kTextWidth = 78;
constexpr int kRows = kLastRow - kFirstRow + 1;
constexpr int32_t kCheckDelay = 300;  // after the last change, so typing is not held up
constexpr size_t kMostUndoSteps = 1000;
constexpr uint8_t kHome = 199, kEnd = 207, kPageUp = 201, kPageDown = 209, kDelete = 211, kBackspace = 14;
constexpr uint8_t kC = 46, kV = 47, kX = 45, kY = 21, kZ = 44;
constexpr const char* kCheckedName = "program";

struct LineFinding {
  int line = 0;    // from 0
  int column = 0;  // of the word it is about, from 0
  bool error = false;
  std::string text;
};

// One undo step: a whole copy of the text with its cursor, so that undo also puts the cursor back
// where it was.
struct ProgramText {
  std::vector<std::string> lines;
  int row = 0;
  int column = 0;
  bool operator==(const ProgramText&) const = default;
};

// Gives at least one line, even for an empty program, which the cursor code relies on. "a\rb\r"
// becomes "a", "b" and "", and JoinLines turns these back into exactly the same text.
std::vector<std::string> SplitLines(const std::string& program) {
  std::vector<std::string> lines{{}};
  for (char c : program) {
    if (c == kLineEnd) lines.emplace_back();
    else lines.back() += c;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += kLineEnd;
    text += lines[i];
  }
  return text;
}

// The colour of a line by what it is to the object language.
uint8_t LineColour(const std::string& line) {
  if (line.empty()) return 0x0F;
  switch (line[0]) {
    case '#': return 0x0E;  // a command
    case ':': return 0x0A;  // a label
    case '@': return 0x0B;  // the object's name
    case '/':
    case '?': return 0x0D;  // a move
    case '!': return 0x0C;  // a choice of the message window
    case '\'': return 0x08;  // a comment
    default: return 0x0F;   // text
  }
}

// The checker's findings on this object's program, read from the world with the text in
// place of the stat's.
std::vector<LineFinding> CheckProgram(const std::string& program, int slot) {
  // A copy, so that text still being edited does not reach the open world.
  WorldRecord world = gEditor.doc.world;
  BoardRecord& board = world.Boards[gEditor.board];
  StatRecord& stat = board.Stats[slot];
  stat.Program = program;
  stat.Length = static_cast<int16_t>(program.size());
  board.SizeField.reset();
  std::vector<LineFinding> found;
  std::vector<uint8_t> bytes;
  try {
    bytes = worldtools::WriteWorldFile(world);
  } catch (const std::runtime_error& e) {
    // A world that cannot be written cannot be checked; the writer's reason is shown as an error
    // on the first line.
    found.push_back({0, 0, true, e.what()});
    return found;
  }
  const std::vector<worldtools::Finding> findings = worldtools::CheckWorld(kCheckedName, bytes);
  gEditor.engineStale = true;
  for (const worldtools::Finding& f : findings) {
    const worldtools::FindingPlace& place = f.place;
    if (place.board == gEditor.board && place.stat && place.stat->slot == slot && place.programLine)
      found.push_back({*place.programLine - 1, place.column.value_or(1) - 1, f.error, f.text});
  }
  return found;
}

// Between keys, lines is never empty, row is a valid index and column runs from 0 to the line's
// length, the end included. An edit that adds bytes asks Room first; every edit then calls
// WillChange before it touches the text.
class ProgramEditor {
 public:
  ProgramEditor(const std::string& program, int slot, int line, int column) : slot_(slot) {
    text_.lines = SplitLines(program);
    // The row is clamped before the column, because Line() reads the row.
    text_.row = std::clamp(line, 0, static_cast<int>(text_.lines.size()) - 1);
    text_.column = std::clamp(column, 0, static_cast<int>(Line().size()));
  }

  bool Run(std::string& program) {
    const std::string original = program;
    Recheck();
    bool redraw = true;
    for (;;) {
      // The unsigned difference read as signed stays right when the tick counter wraps: with
      // checkAt_ at 300, tick 299 gives -1, not yet due, and tick 300 gives 0, due.
      if (checkDue_ && static_cast<int32_t>(static_cast<uint32_t>(ThePlatform().TickCount()) -
                                           static_cast<uint32_t>(checkAt_)) >= 0) {
        Recheck();
        redraw = true;
      }
      if (redraw) Draw();
      EditorEvent e;
      if (!NextEventOrBlink(e, redraw)) continue;
      if (!e.isKey) {
        if (e.pointer.action == PointerAction::Wheel) Scroll(e.pointer);
        continue;
      }
      if (e.key.code == KeyEscape) break;
      Key(e.key);
    }
    program = JoinLines(text_.lines);
    // Compares the texts themselves, so changes that were all undone count as no change.
    return program != original;
  }

 private:
  size_t Bytes() const { return JoinLines(text_.lines).size(); }

  void Recheck() {
    findings_ = CheckProgram(JoinLines(text_.lines), slot_);
    checkDue_ = false;
  }

  // Keeps the text as it is for undo, then lets it change.
  void WillChange() {
    // This copies the text as it stands, so a call after the edit would make undo restore the
    // edited text.
    undo_.push_back(text_);
    if (undo_.size() > kMostUndoSteps) undo_.erase(undo_.begin());
    // The redo steps lead on from a text that this edit leaves behind.
    redo_.clear();
    checkDue_ = true;
    // Each edit moves the check further off, so it runs only after a pause in typing.
    checkAt_ = ThePlatform().TickCount() + kCheckDelay;
  }

  // Call it before WillChange, so that a refused edit leaves no undo step and keeps the redo
  // steps. The note it sets stays until the next key.
  bool Room(size_t more) {
    if (Bytes() + more <= static_cast<size_t>(layout::kMaxProgramLength)) return true;
    note_ = "The program is at its limit of " + std::to_string(layout::kMaxProgramLength) + " bytes";
    return false;
  }

  std::string& Line() { return text_.lines[static_cast<size_t>(text_.row)]; }

  // Both ends are included. Without a selection it is the cursor's line alone, so ^C and ^X work
  // on that line.
  std::pair<int, int> SelectedLines() const {
    if (!selecting_) return {text_.row, text_.row};
    return {std::min(anchor_, text_.row), std::max(anchor_, text_.row)};
  }

  void Key(const KeyStroke& k) {
    note_.clear();
    // AltGr can report itself as Control on some keyboards; a character typed with it must be
    // inserted, not taken for a command.
    const bool control = (k.modifiers & kControl) != 0 && !IsAltGrCharacter(k.modifiers, k.typed);
    const bool shift = (k.modifiers & kShift) != 0;
    const int last = static_cast<int>(text_.lines.size()) - 1;
    // Only extending the selection, copying and cutting need it; any other key drops it, so ^V
    // inserts without replacing the selected lines.
    if (!(shift && (k.code == KeyUp || k.code == KeyDown)) && !(control && (k.code == kC || k.code == kX)))
      selecting_ = false;
    if (control) {
      switch (k.code) {
        case kZ: Swap(undo_, redo_); break;
        case kY: Swap(redo_, undo_); break;
        case kC: Copy(false); break;
        case kX: Copy(true); break;
        case kV: Paste(); break;
        default: break;
      }
      // Skipping the column clamp below is fine: undo and redo bring back a column that belongs to
      // their text, and cut and paste set it to 0.
      return;
    }
    switch (k.code) {
      case KeyUp:
      case KeyDown:
        if (shift && !selecting_) {
          selecting_ = true;
          anchor_ = text_.row;
        }
        text_.row = std::clamp(text_.row + (k.code == KeyUp ? -1 : 1), 0, last);
        break;
      case kPageUp: text_.row = std::max(text_.row - kRows, 0); break;
      case kPageDown: text_.row = std::min(text_.row + kRows, last); break;
      case KeyLeft:
        if (text_.column > 0) --text_.column;
        else if (text_.row > 0) text_.column = static_cast<int>(text_.lines[static_cast<size_t>(--text_.row)].size());
        break;
      case KeyRight:
        if (text_.column < static_cast<int>(Line().size())) ++text_.column;
        else if (text_.row < last) text_.column = 0, ++text_.row;
        break;
      case kHome: text_.column = 0; break;
      case kEnd: text_.column = static_cast<int>(Line().size()); break;
      case KeyEnter:
        if (!Room(1)) break;
        WillChange();
        // The tail is copied to a new line before the old one is cut: "abcd" split at column 2
        // leaves "ab" above and "cd" below. It costs one byte, the line end.
        text_.lines.insert(text_.lines.begin() + text_.row + 1, Line().substr(static_cast<size_t>(text_.column)));
        Line().resize(static_cast<size_t>(text_.column));
        ++text_.row;
        text_.column = 0;
        break;
      case kBackspace:
        if (text_.column == 0 && text_.row == 0) break;
        WillChange();
        if (text_.column > 0) {
          Line().erase(static_cast<size_t>(--text_.column), 1);
        } else {
          // At column 0 the line joins the one above. Its text is saved before the erase, and
          // row-- erases the old row but leaves Line() on the upper one. The column is taken
          // before the text is added: "ab" and "cd" give "abcd" with the cursor at 2.
          const std::string rest = Line();
          text_.lines.erase(text_.lines.begin() + text_.row--);
          text_.column = static_cast<int>(Line().size());
          Line() += rest;
        }
        break;
      case kDelete:
        if (text_.column == static_cast<int>(Line().size()) && text_.row == last) break;
        WillChange();
        if (text_.column < static_cast<int>(Line().size())) {
          Line().erase(static_cast<size_t>(text_.column), 1);
        } else {
          Line() += text_.lines[static_cast<size_t>(text_.row) + 1];
          text_.lines.erase(text_.lines.begin() + text_.row + 1);
        }
        break;
      default:
        if (k.typed == 0 || k.typed == kLineEnd || !Room(1)) break;  // the font's note, code 13, ends lines
        WillChange();
        Line().insert(static_cast<size_t>(text_.column++), 1, k.typed);
        break;
    }
    // Moving up or down can land on a shorter line; the column is cut to its length and the old
    // one is not remembered.
    text_.column = std::min(text_.column, static_cast<int>(Line().size()));
  }

  // The wheel moves the lines on show; the cursor stays on its line while that is on show.
  void Scroll(const PointerEvent& wheel) {
    ScrollByWheel(wheel, static_cast<int>(text_.lines.size()), kRows, top_, text_.row);
    text_.column = std::min(text_.column, static_cast<int>(Line().size()));
  }

  // Undo and redo are the same move between two stacks: the present text goes onto one and the
  // newest step comes off the other. The check is due at once, without the typing delay.
  void Swap(std::vector<ProgramText>& from, std::vector<ProgramText>& to) {
    if (from.empty()) return;
    to.push_back(text_);
    text_ = from.back();
    from.pop_back();
    checkDue_ = true;
    checkAt_ = ThePlatform().TickCount();
  }

  // Takes whole lines, without their line ends. The cursor goes to the line that follows the cut:
  // of five lines, cutting rows 3 and 4 leaves three, and the row becomes 2.
  void Copy(bool cut) {
    const auto [first, last] = SelectedLines();
    clip_.assign(text_.lines.begin() + first, text_.lines.begin() + last + 1);
    selecting_ = false;
    if (!cut) return;
    WillChange();
    text_.lines.erase(text_.lines.begin() + first, text_.lines.begin() + last + 1);
    // Cutting every line must still leave an empty one for the cursor.
    if (text_.lines.empty()) text_.lines.emplace_back();
    text_.row = std::min(first, static_cast<int>(text_.lines.size()) - 1);
    text_.column = 0;
  }

  void Paste() {
    size_t more = 0;
    // Each pasted line brings its own line end: "ab" and "c" need 5 bytes.
    for (const std::string& l : clip_) more += l.size() + 1;
    if (clip_.empty() || !Room(more)) return;
    WillChange();
    text_.lines.insert(text_.lines.begin() + text_.row, clip_.begin(), clip_.end());
    // The lines went in above the cursor's line, so the row moves down by their number to stay on
    // it.
    text_.row += static_cast<int>(clip_.size());
    text_.column = 0;
  }

  void Draw() {
    if (text_.row < top_) top_ = text_.row;
    if (text_.row >= top_ + kRows) top_ = text_.row - kRows + 1;
    // All lines shift sideways together once the cursor passes the width: column 77 still gives 0,
    // column 78 gives 1, and both put the cursor on screen column 80.
    const int left = std::max(0, text_.column - kTextWidth + 1);
    const StatRecord& stat = CurrentBoard().Stats[static_cast<size_t>(slot_)];
    int errors = 0, warnings = 0;
    for (const LineFinding& f : findings_) (f.error ? errors : warnings)++;
    DrawField(1, 1,
              " Program of the object at " + std::to_string(stat.X) + "," + std::to_string(stat.Y) + "   " +
                  std::to_string(Bytes()) + "/" + std::to_string(layout::kMaxProgramLength) + " bytes   " +
                  std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings" +
                  (checkDue_ ? "  ..." : ""),
              0x1F, 80);
    const auto [first, last] = SelectedLines();
    for (int r = 0; r < kRows; ++r) {
      const int line = top_ + r;
      const int row = kFirstRow + r;
      if (line >= static_cast<int>(text_.lines.size())) {
        DrawField(1, row, "", 0x07, 80);
        continue;
      }
      const std::string& text = text_.lines[static_cast<size_t>(line)];
      uint8_t mark = ' ', markColour = 0x07;
      for (const LineFinding& f : findings_) {
        if (f.line != line) continue;
        // An error's mark replaces a warning's but never the other way round, whatever the order
        // of the findings.
        if (f.error) mark = '!', markColour = 0x4F;
        else if (mark == ' ') mark = '?', markColour = 0x6F;
      }
      DrawCell(1, row, mark, markColour);
      DrawCell(2, row, ' ', 0x07);
      const bool selected = selecting_ && line >= first && line <= last;
      const uint8_t colour = selected ? 0x70 : LineColour(text);
      const std::string shown = left < static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(left)) : "";
      DrawField(kTextColumn, row, shown, colour, kTextWidth);
      if (line == text_.row && gEditor.cursorShown) {
        const int column = kTextColumn + text_.column - left;
        const uint8_t under = text_.column < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[static_cast<size_t>(text_.column)]) : ' ';
        DrawCell(column, row, under, 0x70);
      }
    }
    DrawField(1, 24, " Esc done  ^Z undo  ^Y redo  Shift+Up/Down lines  ^C ^X ^V copy, cut, paste lines", 0x1E, 80);
    std::string bottom = note_;
    uint8_t colour = 0x4F;
    // A note, such as the one about the size limit, goes before a finding.
    if (const LineFinding* f = CursorFinding(); bottom.empty() && f != nullptr) {
      bottom = (f->error ? "error: " : "warning: ") + f->text;
      colour = f->error ? 0x4F : 0x6E;
    }
    DrawField(1, 25, bottom.empty() ? "" : " " + bottom, bottom.empty() ? 0x07 : colour, 80);
    ShowFrame();
  }

  // The finding the bottom row shows: the one at the cursor's word, else the cursor line's
  // first error, else its first warning; null when the line has none.
  const LineFinding* CursorFinding() const {
    const LineFinding* shown = nullptr;
    for (const LineFinding& f : findings_) {
      if (f.line != text_.row) continue;
      if (f.column == text_.column) return &f;
      if (shown == nullptr || (f.error && !shown->error)) shown = &f;
    }
    return shown;
  }

  int slot_;
  ProgramText text_;
  std::vector<ProgramText> undo_, redo_;
  std::vector<std::string> clip_;
  // Line numbers as of the last check: after lines are added or removed, marks can stand beside
  // the wrong line until Recheck runs, while the status line shows "...".
  std::vector<LineFinding> findings_;
  bool checkDue_ = false;
  int32_t checkAt_ = 0;
  bool selecting_ = false;
  // Where the selection began; it has a meaning only while selecting_ is set.
  int anchor_ = 0;
  int top_ = 0;
  std::string note_;
};

}  // namespace

// The undo steps and the clipboard belong to this one call and are gone when it returns.
bool EditProgram(std::string& program, int slot, int line, int column) {
  return ProgramEditor(program, slot, line, column).Run(program);
}

}  // namespace kelmo::editor
