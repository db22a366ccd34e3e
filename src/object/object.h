// The object language: object turns, commands, parameter words, labels and the
// message window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/world.h"

namespace kelmo {

// A program is read as positions 1..32767 of a buffer of this size, its closing CR after them.
inline constexpr int kProgramBufferSize = 32769;
inline constexpr int kMessageLineSlots = 256;
inline constexpr int16_t kTurnBudget = 32;
// Statements one turn may run, whatever they cost: jumps, sends and #restart cost no
// budget, so a program looping through them alone still ends its turn here.
inline constexpr int kTurnStatementLimit = 128;
inline constexpr uint8_t CR = 13;

struct ObjectState {
  Stat CurrentObject{};
  std::array<std::string, kMessageLineSlots> MessageLines{};
  int16_t MessageLineCount = 0;
  int16_t CommandBudget = 0;
  // Told each error an object flashes, with the position of its command in the program;
  // nullptr when no one listens (a watched world names the source line).
  void (*ReportError)(const Stat& object, int position, std::string_view text) = nullptr;
};

extern ObjectState gObject;

// A stat's program as the interpreter reads it: positions 1..Length() of its text, where
// Length() is the stat's ProgramLength cut to the text it names, and a closing CR at
// Length() + 1. Nothing outside those positions is ever read.
struct ProgramView {
  std::string_view text;

  int Length() const { return static_cast<int>(text.size()); }
  // The character at pos: CR at Length() + 1, 0 anywhere else outside the text.
  uint8_t At(int pos) const;
  // First position at or after from (within the text) holding c, or 0 when there is none.
  int Find(uint8_t c, int from) const;
  // The CR ending the line at from: the next CR of the text, else the closing CR (or from
  // itself when from already lies past the text).
  int LineEnd(int from) const;
  // The characters from `from` up to (not including) position `to`, cut to the text.
  std::string_view Slice(int from, int to) const;
};

ProgramView ProgramOf(const Stat& stat);
// The record of stat slot on board, or nullptr when either index names none.
Stat* StatOf(int16_t board, int16_t slot);

// What the statement at a position is, read from its first character: the interpreter
// runs statements by these readers, and the world checker reads programs with them.
enum class StatementKind {
  Command,      // '#': a command word and its arguments
  SkippedLine,  // '@' (a name), '\'' (a comment) or ':' (a label): skipped to the line's end
  EmptyLine,    // a CR alone
  Step,         // '/': a step or an idle turn
  Text,         // anything else: a text line, gathered for the message
};
StatementKind StatementAt(const ProgramView& program, int position);

// A '/' statement at position: its direction (none when the character after the '/' is no
// direction letter: the '/' is then drawn at the top left and the next statement starts
// just after it), and where the next statement starts once the step is taken.
struct StepStatement {
  bool direction = false;
  bool idle = false;  // "/i"
  int16_t dx = 0, dy = 0;
  int next = 0;
};
StepStatement ReadStep(const ProgramView& program, int position);

// A gathered text line as the message window reads it: "!label;text" is a choice (with no
// label before a ';' at its second character, or without a ';', choosing it sends nothing),
// "$text" a heading, anything else plain text.
struct MessageLine {
  enum class Kind { Plain, Choice, Heading } kind = Kind::Plain;
  std::string_view shown;  // what the window shows of it
  std::string_view label;  // the label a choice sends; empty when none
  size_t labelAt = 0;      // where the label starts in the line
};
MessageLine ReadMessageLine(std::string_view line);

// Turns and steps.
void RunObject(int16_t board, int16_t slot);
void StepObject(int16_t board, int16_t slot, int16_t dx, int16_t dy);

// Commands. Positions are carried as int: one past a program of 32767 characters does
// not fit 16 bits, and such a position only ever means "halted".
void ExecuteCommand(int& position, int16_t board, int16_t slot);

// Where the words of a [colour] element or a [modifier] direction start in the program;
// 0 for a word not read.
struct SpecWords {
  int first = 0;
  int second = 0;
};

// What the word after a '#' asks for: a command, a send (the word is followed by ':')
// or else a jump to a label of the object's own program.
enum class CommandKind { End, Cycle, Char, Skip, Lock, Unlock, Change, Put, Die, Restart, Send, Jump };
struct CommandWord {
  std::string_view word;
  int afterWord;  // just past the word's delimiter
  CommandKind kind;
};
// The command words, letter case ignored; any other word is a send or a jump.
struct CommandName {
  std::string_view word;
  CommandKind kind;
};
inline constexpr CommandName kCommandNames[] = {
    {"end", CommandKind::End},       {"cycle", CommandKind::Cycle},   {"char", CommandKind::Char},
    {"play", CommandKind::Skip},     {"if", CommandKind::Skip},       {"lock", CommandKind::Lock},
    {"unlock", CommandKind::Unlock}, {"change", CommandKind::Change}, {"put", CommandKind::Put},
    {"die", CommandKind::Die},       {"restart", CommandKind::Restart},
};
// The command word at position (just past its '#').
CommandWord ReadCommandWord(const ProgramView& program, int position);
// The argument of #cycle / #char read from the rest of the line; false when out of range.
bool ReadCycleValue(std::string_view rest, int16_t& cycle);
bool ReadCharValue(std::string_view rest, uint8_t& character);
// One word of #change: up to the first space after the read position or the line's CR,
// whichever is nearer; the read position then moves past its delimiter.
std::string_view ChangeWord(const ProgramView& program, int& at);
// One side of #change at `at` ([colour] element); false when it names no element.
bool ReadChangeTile(const ProgramView& program, int& at, Tile& tile, SpecWords* words = nullptr);

// The texts an object flashes when a command cannot be carried out.
inline constexpr std::string_view kCycleError = "Error: #cycle needs argument";
inline constexpr std::string_view kCharError = "Error: #char needs argument";
inline constexpr std::string_view kChangeLeftError = "Bad lefthand params in #change";
inline constexpr std::string_view kChangeRightError = "Bad righthand params in #change";
inline constexpr std::string_view kPutDirectionError = "Error in #PUT command: Bad direction";
inline constexpr std::string_view kPutTileError = "Error in #PUT command: Bad tile";
inline constexpr std::string_view kUnknownCommandError = "Unrecognised command: #";
void PutTile(int16_t board, int16_t x, int16_t y, Tile tile, int16_t dx, int16_t dy);
void PlaceTile(int16_t board, int16_t x, int16_t y, Tile tile);
// The numeric value at the start of text: blanks, tabs and line feeds are ignored;
// decimal with sign, point and exponent, or &H hexadecimal / &O octal; 0 when none.
double ReadNumber(std::string_view text);

// Parameter words: the colours #put and #change name, letter case ignored (the elements
// they name are those of the element table marked objectWord).
struct NamedValue {
  std::string_view word;
  uint8_t value;
};
inline constexpr NamedValue kObjectColours[] = {
    {"blue", 9}, {"green", 10}, {"cyan", 11}, {"red", 12}, {"purple", 13}, {"yellow", 14}, {"white", 15},
};
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
uint8_t ParseColour(std::string_view word);   // 9..15, or 0
uint8_t ParseElement(std::string_view word);  // an ElementCode, or 255
bool ParseDirection(std::string_view word, int16_t& dx, int16_t& dy);
bool ParseModifier(std::string_view word, int16_t& dx, int16_t& dy);
std::string ReadWord(int16_t board, int16_t slot, int& position);
bool ReadTileSpec(int16_t board, int16_t slot, int& position, Tile& tile, SpecWords* words = nullptr);
bool ReadDirectionSpec(int16_t board, int16_t slot, int& position, int16_t& dx, int16_t& dy,
                       SpecWords* words = nullptr);

// Labels and sending.
int16_t SendLabel(int16_t board, int16_t slot, std::string_view label);
// Position of the first `:` + label + CR of a stat's program, or 0 when it has none.
int FirstLabel(const Stat& stat, std::string_view label);
// True when the program's first line is '@' + name (letter case ignored).
bool IsNamed(const ProgramView& program, std::string_view name);
// The first object from slot `start` on that a send to `target` reaches (all objects, all
// but `sender` for "others", or those of that name); 0 when none is left.
int16_t FindReceiver(std::string_view target, int16_t board, int16_t start, int16_t sender);
void SendToObjects(int16_t board, std::string_view target, std::string_view label, int16_t sender);
// Program texts do not change while an object runs its statements: between these two
// calls each text's label index is checked against its text once instead of at every search.
void BeginTurnSearches();
void EndTurnSearches();
// Forgets every text's label index and the searches of sends (module state of the labels).
void ResetLabelSearches();

// The message window over the board for the lines gathered in this turn.
void ShowObjectMessage(int16_t board, int16_t slot);
// How many characters of a gathered line the window cannot show (0 when it fits).
size_t WindowLineOverflow(std::string_view line);

}  // namespace kelmo
