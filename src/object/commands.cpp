/*
 * Executes the commands of an object's program, and holds the readers and tile writers they are
 * built from. `ExecuteCommand` splits off the command word, packs it with its place into a
 * `CommandLine` and passes that to the function for the command. `position` comes back as the
 * place to go on from, with 0 for a halt, and many commands draw on `gObject.CommandBudget`.
 * `gObject.CurrentObject` is a working copy of the acting stat, so it is written back before a
 * label is sent and reloaded after.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "board/board_view.h"
#include "board/simulation.h"
#include "display/text_screen.h"
#include "object/object.h"

namespace kelmo {

namespace {

// `word` is a view and must not outlive the program text. Positions count from 1: for "#char 65"
// at the start of a program the word begins at 2, `afterWord` is 7 and `RestOfLine` gives "65".
struct CommandLine {
  int16_t board;
  int16_t slot;
  ProgramView program;
  std::string_view word;
  int afterWord;  // just past the word's delimiter

  std::string_view RestOfLine() const { return program.Slice(afterWord, program.LineEnd(afterWord)); }
  int AfterLine() const { return program.LineEnd(afterWord) + 1; }
};

void Flash(const CommandLine& line, std::string_view text) {
  ShowFlashMessage(text, line.board);
  // Counts back over the delimiter, the word and the sign: with `afterWord` 7 and "char", 7 - 4 -
  // 2 gives 1.
  const int command = line.afterWord - static_cast<int>(line.word.size()) - 2;  // the '#'
  if (gObject.ReportError != nullptr) gObject.ReportError(gObject.CurrentObject, command, text);
}

// Position 0 is no place in a program, and `ExecuteCommand` halts again if it is handed one.
void Halt(int& position) {
  position = 0;
  gObject.CommandBudget = 0;
}

void WriteBack(const CommandLine& line) { *StatOf(line.board, line.slot) = gObject.CurrentObject; }
void Reload(const CommandLine& line) { gObject.CurrentObject = *StatOf(line.board, line.slot); }

void DrawOwnSquare(const CommandLine& line) {
  const Stat& self = gObject.CurrentObject;
  if (InGrid(self.X, self.Y)) DrawTile(line.board, self.X, self.Y, false);
}

void Cycle(int& position, const CommandLine& line) {
  // A bad value is reported but does not halt: the program goes on at the next line, with the
  // budget spent either way.
  if (!ReadCycleValue(line.RestOfLine(), gObject.CurrentObject.Cycle)) Flash(line, kCycleError);
  position = line.AfterLine();
  gObject.CommandBudget = 0;
}

void Char(int& position, const CommandLine& line) {
  uint8_t character = 0;
  if (ReadCharValue(line.RestOfLine(), character)) {
    gObject.CurrentObject.P1 = character;
    // Written to the stat as well, ahead of the drawing, which is given the board and the square
    // but not the working copy.
    StatOf(line.board, line.slot)->P1 = character;
    DrawOwnSquare(line);
  } else {
    Flash(line, kCharError);
  }
  position = line.AfterLine();
  gObject.CommandBudget = 0;
}

// Every element #change can name looks at its tile alone, so no changed cell's look
// depends on another's: a change that may turn over every cell of the board is scanned
// row by row, as the tiles lie in memory, and drawn in runs of one colour.
void ChangeAndDraw(int16_t board, Tile from, Tile to) {
  Board& b = gWorld.Boards[board];
  // Room for every cell of the board, the longest a run can get, as each cell is added at most
  // once.
  std::array<CellPlace, kBoardWidth * kBoardHeight> run;
  size_t runLength = 0;
  Tile runTile{to.Element, 0};
  const auto drawRun = [&] {
    const Appearance look = OwnAppearance(runTile, false);
    DrawCells(std::span(run).first(runLength), look.character, look.attribute);
    runLength = 0;
  };
  // The colour a matching tile must have in its low bits, and the mask that reads them.
  const uint8_t colourMask = from.Colour != 0 ? 0x0F : 0x00, colour = from.Colour & colourMask;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      Tile& tile = b.Tiles[y][x];
      if (tile.Element != from.Element || (tile.Colour & colourMask) != colour) continue;
      tile.Element = to.Element;
      // Colour 0 in `to` means none was named, and the tile keeps its own.
      if (to.Colour != 0) tile.Colour = to.Colour;
      if (tile.Colour != runTile.Colour) {
        // Must come before the new colour is set, because `drawRun` draws the waiting cells in the
        // colour of `runTile`.
        if (runLength != 0) drawRun();
        runTile.Colour = tile.Colour;
      }
      run[runLength++] = CellPlace{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    }
  }
  if (runLength != 0) drawRun();
}

void Change(int& position, const CommandLine& line) {
  // `at` runs ahead over both tiles, and `position` takes it over once both have been read.
  int at = line.afterWord;
  Tile from, to;
  if (!ReadChangeTile(line.program, at, from)) {
    Flash(line, kChangeLeftError);
    Halt(position);
    return;
  }
  if (!ReadChangeTile(line.program, at, to)) {
    Flash(line, kChangeRightError);
    Halt(position);
    return;
  }
  ChangeAndDraw(line.board, from, to);
  position = at;
  gObject.CommandBudget -= 1;
}

void Put(int& position, const CommandLine& line) {
  int at = line.afterWord;
  int16_t dx = 0, dy = 0;
  if (!ReadDirectionSpec(line.board, line.slot, at, dx, dy)) {
    Flash(line, kPutDirectionError);
    Halt(position);
    return;
  }
  // `ReadDirectionSpec` leaves this step to its caller, unlike `ReadChangeTile`, which moves past
  // the delimiter itself.
  at += 1;
  Tile tile;
  if (!ReadTileSpec(line.board, line.slot, at, tile)) {
    Flash(line, kPutTileError);
    Halt(position);
    return;
  }
  PutTile(line.board, gObject.CurrentObject.X, gObject.CurrentObject.Y, tile, dx, dy);
  position = at + 1;
  gObject.CommandBudget -= 1;
}

void Die(int& position, const CommandLine& line) {
  Stat& self = gObject.CurrentObject;
  self.Active = false;
  self.ProgramIndex = 0;
  Halt(position);
  if (InGrid(self.X, self.Y)) {
    gWorld.Boards[line.board].Tiles[self.Y][self.X] = Tile{Empty, 15};
    DrawTile(line.board, self.X, self.Y, false);
  }
}

void Send(int& position, const CommandLine& line) {
  // A copy, so the label does not hang on the program text while `SendToObjects` runs.
  const std::string label(line.RestOfLine());
  // Past the program's end the sender halts, unless it receives the label itself.
  const int next = line.AfterLine();
  gObject.CurrentObject.ProgramPos = static_cast<int16_t>(next <= line.program.Length() ? next : 0);
  // The stat must hold the place to go on from before the label is sent: if the sender receives it
  // too, the new place replaces that one, and `Reload` fetches whichever stands.
  WriteBack(line);
  SendToObjects(line.board, line.word, label, line.slot);
  Reload(line);
  position = gObject.CurrentObject.ProgramPos;
}

// A word that is no command is tried as a label. `SendLabel` works on the stat, so the new place
// is read back through `Reload`; a result of 0 means the label was not found, and the object
// halts.
void Jump(int& position, const CommandLine& line) {
  WriteBack(line);
  const int16_t at = SendLabel(line.board, line.slot, line.word);
  Reload(line);
  if (at != 0) {
    position = gObject.CurrentObject.ProgramPos;
    return;
  }
  Flash(line, std::string(kUnknownCommandError) + std::string(line.word));
  Halt(position);
}

}  // namespace

CommandWord ReadCommandWord(const ProgramView& program, int position) {
  const int s = std::min(position, program.Length() + 1);
  int n = program.LineEnd(s) - s;
  // The nearest delimiter within the line ends the word. One at the very start does not count, and
  // one on a later line lies too far off to shorten `n`.
  for (const uint8_t c : {uint8_t{'/'}, uint8_t{':'}, uint8_t{' '}}) {
    const int at = program.Find(c, s);
    const int d = at != 0 ? at - s : -1;
    if (d > 0 && d < n) n = d;
  }
  const std::string_view w = program.Slice(s, s + n);
  // "#bob:shot" gives the word "bob" as a Send, with "shot" as the rest of the line; "#shot" gives
  // a Jump. A name in `kCommandNames` overrides either.
  CommandKind kind = program.At(s + n) == ':' ? CommandKind::Send : CommandKind::Jump;
  for (const CommandName& command : kCommandNames) {
    if (EqualsIgnoreCase(w, command.word)) {
      kind = command.kind;
      break;
    }
  }
  return CommandWord{w, s + n + 1, kind};
}

void ExecuteCommand(int& position, int16_t board, int16_t slot) {
  const Stat* stat = StatOf(board, slot);
  if (stat == nullptr || position < 1) {
    Halt(position);
    return;
  }
  const ProgramView program = ProgramOf(*stat);
  const CommandWord command = ReadCommandWord(program, position);
  const CommandLine line{board, slot, program, command.word, command.afterWord};

  switch (command.kind) {
    case CommandKind::End: Halt(position); break;
    case CommandKind::Cycle: Cycle(position, line); break;
    case CommandKind::Char: Char(position, line); break;
    case CommandKind::Skip:
      position = line.AfterLine();
      gObject.CommandBudget -= 1;
      break;
    case CommandKind::Lock:
    case CommandKind::Unlock:
      gObject.CurrentObject.P2 = command.kind == CommandKind::Lock ? 1 : 0;
      // Reading goes on right after the word's delimiter, where Skip passes over the rest of the
      // line.
      position = line.afterWord;
      gObject.CommandBudget -= 1;
      break;
    case CommandKind::Change: Change(position, line); break;
    case CommandKind::Put: Put(position, line); break;
    case CommandKind::Die: Die(position, line); break;
    case CommandKind::Restart: position = 1; break;
    case CommandKind::Send: Send(position, line); break;
    case CommandKind::Jump: Jump(position, line); break;
  }
}

bool ReadCycleValue(std::string_view rest, int16_t& cycle) {
  const double value = ReadNumber(rest);
  // Put as a negated test so that NaN is refused too. In the default rounding mode halves go to
  // the even number: 2.5 gives 2 and 3.5 gives 4.
  if (!(value > 0 && value < 256)) return false;
  cycle = static_cast<int16_t>(std::nearbyint(value));
  return true;
}

bool ReadCharValue(std::string_view rest, uint8_t& character) {
  const double value = ReadNumber(rest);
  // A value from 255.5 up rounds to 256, which is no character: it counts as out of range.
  const double rounded = std::nearbyint(value);
  if (!(value > 0 && value < 256 && rounded <= 255)) return false;
  character = static_cast<uint8_t>(rounded);
  return true;
}

std::string_view ChangeWord(const ProgramView& program, int& at) {
  const int cr = program.LineEnd(at);
  // The search starts one past `at`, so a space standing right there does not end the word.
  const int space = program.Find(' ', at + 1);
  const int end = space != 0 && space < cr ? space : cr;
  const std::string_view word = program.Slice(at, end);
  at = end + 1;
  return word;
}

// The colour word is optional: "red lion" takes two words, while in "lion" the first word is no
// colour and is read again as the element. `words->second` stays 0 without a colour. On false,
// `at` and `tile` have already been changed, so the caller must drop them.
bool ReadChangeTile(const ProgramView& program, int& at, Tile& tile, SpecWords* words) {
  if (words != nullptr) *words = SpecWords{at, 0};
  std::string_view word = ChangeWord(program, at);
  tile.Colour = ParseColour(word);
  if (tile.Colour != 0) {
    if (words != nullptr) words->second = at;
    word = ChangeWord(program, at);
  }
  tile.Element = ParseElement(word);
  return tile.Element != 255;
}

void PutTile(int16_t board, int16_t x, int16_t y, Tile tile, int16_t dx, int16_t dy) {
  // Added as `int`, so the sum cannot wrap before `InGrid` tests it.
  const int tx = x + dx, ty = y + dy;
  if (!IsBoardIndex(board) || !InGrid(tx, ty)) return;
  // The push acts on the target square, so a pushable tile there is shoved on first.
  // A step of (0, 0) would push the object's own square onto itself, so it never pushes.
  if ((dx != 0 || dy != 0) && InGrid(x, y) && InPlayArea(tx, ty)) PushAhead(board, x, y, dx, dy);
  PlaceTile(board, static_cast<int16_t>(tx), static_cast<int16_t>(ty), tile);
}

void PlaceTile(int16_t board, int16_t x, int16_t y, Tile tile) {
  if (!IsBoardIndex(board) || !InGrid(x, y)) return;
  Tile& square = gWorld.Boards[board].Tiles[y][x];
  // Tests what stands there now, after any push; such an element stays and nothing is drawn.
  if (ElementOf(square.Element).keptFromPut) return;
  // An empty square gets colour 0 whatever colour came with it.
  square = tile.Element == Empty ? Tile{Empty, 0} : tile;
  DrawTile(board, x, y, false);
}

}  // namespace kelmo
