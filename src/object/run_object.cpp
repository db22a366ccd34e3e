/*
 * Runs one object's turn: statements are read from its program, starting at ProgramPos, until the
 * budget, the statement limit or the program runs out. The turn works on a copy of the stat in
 * gObject.CurrentObject, while StepObject changes the board's own record, so the two are
 * synchronised around a step and at the end. Text lines are gathered on the way and shown only
 * after the copy is written back.
 */
#include <algorithm>

#include "board/board_view.h"
#include "board/simulation.h"
#include "display/text_screen.h"
#include "object/object.h"

namespace kelmo {

ObjectState gObject;

uint8_t ProgramView::At(int pos) const {
  if (pos >= 1 && pos <= Length()) return static_cast<uint8_t>(text[pos - 1]);
  return pos == Length() + 1 ? CR : 0;
}

int ProgramView::Find(uint8_t c, int from) const {
  if (from < 1) from = 1;
  if (from > Length()) return 0;
  const size_t at = text.find(static_cast<char>(c), static_cast<size_t>(from - 1));
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int ProgramView::LineEnd(int from) const {
  const int cr = Find(CR, from);
  // In a text of 10 characters without a CR, LineEnd(4) is 11 and LineEnd(15) is 15: the result
  // never lies before from.
  return cr != 0 ? cr : std::max(from, Length() + 1);
}

std::string_view ProgramView::Slice(int from, int to) const {
  from = std::max(from, 1);
  to = std::min(to, Length() + 1);
  if (from >= to) return {};
  return text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from));
}

ProgramView ProgramOf(const Stat& stat) {
  const std::string& text = ProgramTextOf(stat);
  // A negative length counts as 0, and the cap of 32767 lets every position within the text fit
  // the 16-bit ProgramPos. The view borrows the stored text and is valid only while that text
  // stays unchanged.
  const size_t length = std::min<size_t>({static_cast<size_t>(std::max<int16_t>(stat.ProgramLength, 0)),
                                          text.size(), static_cast<size_t>(kProgramBufferSize - 2)});
  return ProgramView{std::string_view(text).substr(0, length)};
}

Stat* StatOf(int16_t board, int16_t slot) {
  if (!IsBoardIndex(board) || slot < 0 || slot >= kStatSlots) return nullptr;
  return &gWorld.Boards[board].Stats[slot];
}

namespace {

// Overwrites the whole record, so a change made directly to the board's stat is lost unless Reload
// fetched it first. Both helpers need a valid board and slot, which RunObject has checked.
void WriteBack(int16_t board, int16_t slot) { *StatOf(board, slot) = gObject.CurrentObject; }
void Reload(int16_t board, int16_t slot) { gObject.CurrentObject = *StatOf(board, slot); }

bool StepFree(int16_t board, const Stat& s, int16_t dx, int16_t dy) {
  if (!InGrid(s.X, s.Y) || !InGrid(s.X + dx, s.Y + dy)) return false;
  return PushAhead(board, s.X, s.Y, dx, dy);
}

// A `/` statement at p: one step attempt, or an idle turn. Every outcome ends the turn.
void RunStep(int& p, int16_t board, int16_t slot, const ProgramView& program) {
  gObject.CommandBudget = 0;
  const StepStatement step = ReadStep(program, p);
  if (!step.direction) {
    DrawCell(1, 1, '/', 31);
    p = step.next;
    return;
  }
  if (!step.idle) {
    if (!StepFree(board, gObject.CurrentObject, step.dx, step.dy)) return;  // tried again next turn
    // StepObject must see what earlier statements changed in the copy. Without the reload after
    // it, the write back at the turn's end would restore the old position and under tile.
    WriteBack(board, slot);
    StepObject(board, slot, step.dx, step.dy);
    Reload(board, slot);
  }
  p = step.next;
}

// A text line at p: gathered when a CR closes it.
void GatherText(int& p, const ProgramView& program) {
  const int cr = program.Find(CR, p);
  gObject.CommandBudget -= 1;
  // An unclosed last line is not gathered: only one character is passed, and the next is read as
  // the start of a new statement.
  if (cr == 0) {
    p += 1;
    return;
  }
  // Lines fill the slots from 1. Reaching slot 255, the last one, ends the turn before the index
  // could run over.
  const int count = ++gObject.MessageLineCount;
  gObject.MessageLines[count] = std::string(program.Slice(p, cr));
  if (count >= kMessageLineSlots - 1) gObject.CommandBudget = 0;
  p = cr + 1;
}

void RunStatement(int& p, int16_t board, int16_t slot, const ProgramView& program) {
  switch (StatementAt(program, p)) {
    case StatementKind::Command:
      p += 1;
      ExecuteCommand(p, board, slot);
      return;
    case StatementKind::SkippedLine: {
      const int cr = program.Find(CR, p);
      // Without a CR the position lands past the text, which RunObject takes as halted.
      p = cr != 0 ? cr + 1 : program.Length() + 1;
      gObject.CommandBudget -= 1;
      return;
    }
    case StatementKind::EmptyLine:
      p += 1;
      gObject.CommandBudget -= 1;
      return;
    case StatementKind::Step:
      RunStep(p, board, slot, program);
      return;
    case StatementKind::Text:
      GatherText(p, program);
      return;
  }
}

}  // namespace

void RunObject(int16_t board, int16_t slot) {
  Stat* stat = StatOf(board, slot);
  if (stat == nullptr) return;
  gObject.MessageLineCount = 0;
  gObject.CurrentObject = *stat;
  // A position of 0 or below means halted: nothing runs, and the line count is already cleared.
  if (gObject.CurrentObject.ProgramPos <= 0) return;

  const ProgramView program = ProgramOf(gObject.CurrentObject);
  const int length = program.Length();

  int p = gObject.CurrentObject.ProgramPos;
  gObject.CommandBudget = kTurnBudget;
  // Each way out from here must call EndTurnSearches, or later searches would still count as this
  // turn's and skip comparing the label index with its text.
  BeginTurnSearches();
  for (int statements = 0; gObject.CommandBudget > 0 && statements < kTurnStatementLimit; ++statements) {
    // Only a starting position already past the program gets here, since a statement that leaves
    // the text also clears the budget.
    if (p > length) {
      EndTurnSearches();
      gObject.CurrentObject.ProgramPos = 0;
      WriteBack(board, slot);
      return;
    }
    RunStatement(p, board, slot, program);
    if (p > length || p <= 0) {
      gObject.CurrentObject.ProgramPos = 0;
      gObject.CommandBudget = 0;
    } else {
      gObject.CurrentObject.ProgramPos = static_cast<int16_t>(p);
    }
  }
  EndTurnSearches();

  // This comes before the window, whose chosen label may set ProgramPos in the board's record;
  // writing the copy back later would undo that jump.
  WriteBack(board, slot);
  if (gObject.MessageLineCount == 1) {
    ShowFlashMessage(gObject.MessageLines[1], board);
  } else if (gObject.MessageLineCount >= 2) {
    ShowObjectMessage(board, slot);
  }
}

void StepObject(int16_t board, int16_t slot, int16_t dx, int16_t dy) {
  Stat* stat = StatOf(board, slot);
  if (stat == nullptr) return;
  const int x = stat->X, y = stat->Y;
  if (!InGrid(x, y) || !InGrid(x + dx, y + dy)) return;
  Board& b = gWorld.Boards[board];
  const Tile self = b.Tiles[y][x];
  const Tile ahead = b.Tiles[y + dy][x + dx];
  // The square left gets back the tile the object stood on, and this has to happen before the tile
  // ahead replaces it in the stat.
  b.Tiles[y][x] = Tile{stat->UnderElement, stat->UnderColour};
  stat->UnderElement = ahead.Element;
  stat->UnderColour = ahead.Colour;
  b.Tiles[y + dy][x + dx] = self;
  DrawTile(board, static_cast<int16_t>(x), static_cast<int16_t>(y), false);
  stat->X = static_cast<int16_t>(x + dx);
  stat->Y = static_cast<int16_t>(y + dy);
  DrawTile(board, stat->X, stat->Y, false);
}

}  // namespace kelmo
