/*
 * Turns script text into ScriptCommand values, one line at a time. ReadScriptCommand fetches a
 * line with ReadScriptLine, and ParseLine splits it into words and passes it to the reader of the
 * matching kScriptCommands entry, which appends commands to the shared `ready` queue or returns an
 * error text. A line can give several commands, so the queue is drained before another line is
 * read. CheckScript and ParseScript are loops over ReadScriptCommand: one keeps the seed and the
 * captures, the other the whole command list. An error stays set in the ScriptReader and ends the
 * reading.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace kelmo {
namespace {

// The digit check comes first because from_chars would accept a minus sign, so "-5" is refused
// here. from_chars then catches overflow: 2147483647 passes, 2147483648 does not.
bool ParseNumber(std::string_view word, int& value) {
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

// The words are views into `line`, not copies, so they live as long as its text; Span depends on
// their pointing into it.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

// A seed's number: the whole word, a decimal number as %g writes one, finite.
bool ReadSeed(std::string_view text, double& seed) {
  double value = 0;
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An unread rest refuses the word: "7x" stops at the x, so `end` falls short of the end.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
#else
  // A standard library without from_chars for floating point (the browser build's): strtod
  // on a copy, refused the forms from_chars refuses (a sign +, hex, blanks).
  if (text.empty() || text.find_first_of("+xXpP \t") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
#endif
  // Both conversions accept the words inf and nan, so they are turned away here; `seed` is written
  // on success alone.
  if (!std::isfinite(value)) return false;
  seed = value;
  return true;
}

// A line of a script as its command's reader sees it.
struct ScriptLineWords {
  std::string_view line;                // without its comment
  std::vector<std::string_view> words;  // words[0] names the command
  int lineNumber = 0;
  bool first = false;  // no command came before this line's
  std::deque<ScriptCommand>* out = nullptr;

  // Needs at least one word, as the unsigned subtraction would wrap on none; ParseLine returns
  // early for an empty line.
  size_t Arguments() const { return words.size() - 1; }
  void Add(ScriptOp op, int value, std::string_view path = {}) const {
    out->push_back({op, value, std::string(path), lineNumber, 0, {}});
  }
  // The words from `from` to `to` and the blanks between them, as written.
  std::string_view Span(size_t from, size_t to) const {
    // Offsets come from pointer differences, so `words` must be slices of this same `line`. In
    // "png a  b", Span(1, 2) runs from 4 to 8 and gives "a  b" with both blanks.
    const size_t begin = static_cast<size_t>(words[from].data() - line.data());
    const size_t end = static_cast<size_t>(words[to].data() + words[to].size() - line.data());
    return line.substr(begin, end - begin);
  }
};

namespace {

std::string ReadMilliseconds(const ScriptLineWords& w, ScriptOp op) {
  int ms = 0;
  if (w.Arguments() != 1 || !ParseNumber(w.words[1], ms))
    return std::string(w.words[0]) + " needs a number of milliseconds from 0 to 2147483647" +
           (w.Arguments() == 1 ? ", not '" + std::string(w.words[1]) + "'" : std::string());
  w.Add(op, ms);
  return {};
}

// The key a command names, or -1 after setting `error`.
int ReadKey(const ScriptLineWords& w, std::string& error) {
  if (w.Arguments() != 1) {
    error = std::string(w.words[0]) + " needs one key";
    return -1;
  }
  const int key = KeyCodeByName(w.words[1]);
  // The negative result passes through, so callers test `key >= 0` and return `error`, which is
  // still empty when the key is known.
  if (key < 0) error = "unknown key \"" + std::string(w.words[1]) + "\"";
  return key;
}

std::string ReadNothing(const ScriptLineWords& w, ScriptOp op) {
  if (w.Arguments() != 0) return std::string(w.words[0]) + " takes no argument";
  w.Add(op, 0);
  return {};
}

// The path is the rest of the line, so it may hold blanks.
std::string ReadPath(const ScriptLineWords& w, ScriptOp op) {
  if (w.Arguments() == 0) return std::string(w.words[0]) + " needs a path";
  w.Add(op, 0, w.Span(1, w.words.size() - 1));
  return {};
}

// Reads the cells of `click X Y`, `rclick X Y` and `drag X1 Y1 X2 Y2` from words[1...],
// as screen dumps count them.
bool ReadCells(const ScriptLineWords& w, std::vector<PointerCell>& cells) {
  // Takes whole pairs and leaves an odd last word alone: for "wheel 10 5 -3" it reads 10 and 5,
  // then stops at i = 3 with the notches left for ReadWheel. Callers check the argument count
  // first, so cells[0] exists on success.
  for (size_t i = 1; i + 1 < w.words.size(); i += 2) {
    int column = 0, row = 0;
    if (!ParseNumber(w.words[i], column) || !ParseNumber(w.words[i + 1], row) || column < 1 ||
        column > kPointerColumns || row < 1 || row > kPointerRows)
      return false;
    cells.push_back({static_cast<uint8_t>(column), static_cast<uint8_t>(row), true});
  }
  return true;
}

void AddPointer(const ScriptLineWords& w, PointerAction action, const PointerCell& cell, uint8_t buttons,
                int8_t wheel = 0) {
  w.Add(ScriptOp::Pointer, 0);
  w.out->back().pointer = {action, cell.column, cell.row, buttons, wheel};
}

// Bounds how many commands one wheel line can queue, as a notch becomes a command of its own.
constexpr int kMostNotches = 100;

// `wheel X Y N`: N notches over the cell, one event each as the backends send them.
std::string ReadWheel(const ScriptLineWords& w) {
  std::vector<PointerCell> cells;
  int notches = 0;
  // ParseNumber takes no sign, so it is noted here and cut off below: -3 becomes three events with
  // wheel -1. A bare "-" leaves an empty word, which ParseNumber refuses. The count is tested
  // before words[3] is touched.
  const bool down = w.Arguments() == 3 && w.words[3].starts_with('-');
  if (w.Arguments() != 3 || !ReadCells(w, cells) || !ParseNumber(w.words[3].substr(down ? 1 : 0), notches) ||
      notches == 0 || notches > kMostNotches)
    return "wheel needs a column 1..80, a row 1..25 and notches: 1.." + std::to_string(kMostNotches) +
           " up, -1..-" + std::to_string(kMostNotches) + " down";
  for (int i = 0; i < notches; ++i) AddPointer(w, PointerAction::Wheel, cells[0], 0, down ? -1 : 1);
  return {};
}

// A press and a release of `button` on one cell.
std::string ReadButtonClick(const ScriptLineWords& w, uint8_t button) {
  std::vector<PointerCell> cells;
  if (w.Arguments() != 2 || !ReadCells(w, cells))
    return std::string(w.words[0]) + " needs a column 1..80 and a row 1..25";
  AddPointer(w, PointerAction::Press, cells[0], button);
  AddPointer(w, PointerAction::Release, cells[0], button);
  return {};
}

// ParseLine compares the first word with these names from top to bottom. The lambdas capture
// nothing, which lets them convert to the plain function pointer `read`; what they need comes in
// through ScriptLineWords.
constexpr ScriptCommandEntry kScriptCommands[] = {
    {"seed", "N", "seed the random generator with N (first command\nonly; wins over --seed)",
     [](const ScriptLineWords& w) -> std::string {
       double seed = 0;
       if (w.Arguments() != 1 || !ReadSeed(w.words[1], seed)) return "seed needs a number";
       // `first` is false after any earlier command, a previous seed included, so a script has at
       // most one seed.
       if (!w.first) return "seed must come before every other command";
       w.Add(ScriptOp::Seed, 0);
       w.out->back().seed = seed;
       return {};
     }},
    {"wait", "MS", "let the application run MS virtual milliseconds",
     [](const ScriptLineWords& w) { return ReadMilliseconds(w, ScriptOp::Wait); }},
    {"skip", "MS", "the clock jumps MS milliseconds at once, as when the\nplayer idles until input or after a stall of the\nmachine; a replay on screen waits out a skip of up\nto a second",
     [](const ScriptLineWords& w) { return ReadMilliseconds(w, ScriptOp::Skip); }},
    {"down", "KEY", "hold KEY",
     [](const ScriptLineWords& w) {
       std::string error;
       if (const int key = ReadKey(w, error); key >= 0) w.Add(ScriptOp::Down, key);
       return error;
     }},
    {"up", "KEY", "release KEY",
     [](const ScriptLineWords& w) {
       std::string error;
       if (const int key = ReadKey(w, error); key >= 0) w.Add(ScriptOp::Up, key);
       return error;
     }},
    {"tap", "KEY", "down KEY, wait 30, up KEY, wait 30",
     [](const ScriptLineWords& w) {
       std::string error;
       if (const int key = ReadKey(w, error); key >= 0) {
         w.Add(ScriptOp::Down, key);
         w.Add(ScriptOp::Wait, 30);
         w.Add(ScriptOp::Up, key);
         w.Add(ScriptOp::Wait, 30);
       }
       return error;
     }},
    {"step", "ARROW", "hold Up, Down, Left or Right until one game step\nhas read it: one move of the player",
     [](const ScriptLineWords& w) -> std::string {
       // Compares key codes, not spelling, so another name that KeyCodeByName resolves to an
       // arrow's code is accepted too. A wrong argument count gives -1 and ends in the same error.
       const int key = w.Arguments() == 1 ? KeyCodeByName(w.words[1]) : -1;
       for (const char* arrow : {"Up", "Down", "Left", "Right"}) {
         if (key == KeyCodeByName(arrow)) {
           w.Add(ScriptOp::Step, key);
           return {};
         }
       }
       return "step needs Up, Down, Left or Right";
     }},
    {"click", "[X Y]",
     "a mouse button press on the window (which ends the\nplayer); with X Y, a left click on that cell",
     [](const ScriptLineWords& w) {
       return w.Arguments() == 0 ? ReadNothing(w, ScriptOp::Click) : ReadButtonClick(w, kPointerLeft);
     }},
    {"rclick", "X Y", "a right click on the cell",
     [](const ScriptLineWords& w) { return ReadButtonClick(w, kPointerRight); }},
    {"drag", "X1 Y1 X2 Y2", "press the left button on the first cell, move to\nthe second, release it there",
     [](const ScriptLineWords& w) -> std::string {
       std::vector<PointerCell> cells;
       if (w.Arguments() != 4 || !ReadCells(w, cells)) return "drag needs two cells: columns 1..80, rows 1..25";
       AddPointer(w, PointerAction::Press, cells[0], kPointerLeft);
       // The button is still held during the move, and the release happens on the second cell.
       AddPointer(w, PointerAction::Move, cells[1], kPointerLeft);
       AddPointer(w, PointerAction::Release, cells[1], kPointerLeft);
       return {};
     }},
    {"wheel", "X Y N", "turn the mouse wheel over the cell N notches: up\n(away from the user) for N > 0, down for N < 0",
     ReadWheel},
    {"screen", "PATH",
     "write the picture as text: 25 rows of 80 characters\n(UTF-8), an empty line, 25 rows of 80 attribute\n"
     "bytes in hex",
     [](const ScriptLineWords& w) { return ReadPath(w, ScriptOp::Screen); }},
    {"png", "PATH", "write the picture as a PNG image",
     [](const ScriptLineWords& w) { return ReadPath(w, ScriptOp::Png); }},
    {"gif", "PATH MS", "write every picture shown in the next MS virtual\nmilliseconds as an animated GIF",
     [](const ScriptLineWords& w) -> std::string {
       int ms = 0;
       // The number is the last word, so the path may hold blanks: "gif my film.gif 500" gives the
       // path "my film.gif", Span(1, 2), and 500 ms.
       if (w.Arguments() < 2 || !ParseNumber(w.words.back(), ms)) return "gif needs a path and a number of milliseconds";
       w.Add(ScriptOp::Gif, ms, w.Span(1, w.words.size() - 2));
       return {};
     }},
    {"reload", "", "wait (up to 60 s of real time, the virtual clock\nstanding still) for a save of the --watch source\nand its compile",
     [](const ScriptLineWords& w) { return ReadNothing(w, ScriptOp::Reload); }, true},
};

// Appends the commands of one line to `out`; returns the error, empty when the line is sound.
std::string ParseLine(std::string_view line, int lineNumber, bool& sawCommand, std::deque<ScriptCommand>& out) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  ScriptLineWords w{line, SplitWords(line), lineNumber, false, &out};
  // Blank and comment lines leave before `sawCommand` changes, so a seed may follow them.
  if (w.words.empty()) return {};
  // exchange returns the old value, so `first` is true for one line of the script at most; an
  // unknown command counts as well.
  w.first = !std::exchange(sawCommand, true);
  for (const ScriptCommandEntry& entry : kScriptCommands)
    if (w.words[0] == entry.name) return entry.read(w);
  return "unknown command \"" + std::string(w.words[0]) + "\"";
}

}  // namespace

std::span<const ScriptCommandEntry> ScriptCommandTable() { return kScriptCommands; }

ScriptLine ReadScriptLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  // Reads from the stream buffer directly; a null buffer counts as the end. `c` is an int so that
  // byte 255 stays distinct from EOF.
  for (int c; (c = buffer ? buffer->sbumpc() : EOF) != EOF;) {
    if (c == '\n') return ScriptLine::Read;
    // Tested after the newline, so a line of exactly 4096 characters passes. The character that
    // breaks the limit has already been taken from the stream, and the rest of the line is left
    // there.
    if (line.size() == kLongestScriptLine) return ScriptLine::TooLong;
    line += static_cast<char>(c);
  }
  // sbumpc does not touch the stream's state, so the end is recorded by hand.
  in.setstate(std::ios::eofbit);
  return line.empty() ? ScriptLine::End : ScriptLine::Read;
}

bool ReadScriptCommand(ScriptReader& reader, ScriptCommand& command) {
  std::string line;
  // Loops past lines that give no command. A stored error or a null `in` ends it at once, so calls
  // after an error keep returning false.
  while (reader.ready.empty() && reader.error.empty() && reader.in) {
    const ScriptLine read = ReadScriptLine(*reader.in, line);
    if (read == ScriptLine::End) break;
    ++reader.line;
    const std::string why = read == ScriptLine::TooLong
                                ? "longer than " + std::to_string(kLongestScriptLine) + " characters"
                                : ParseLine(line, reader.line, reader.sawCommand, reader.ready);
    if (!why.empty()) {
      // A faulty line gives no commands at all, whatever its reader had queued.
      reader.ready.clear();
      reader.error = "line " + std::to_string(reader.line) + ": " + why;
    }
  }
  if (reader.ready.empty()) return false;
  command = std::move(reader.ready.front());
  reader.ready.pop_front();
  return true;
}

ScriptCheck CheckScript(std::istream& in) {
  ScriptReader reader;
  reader.in = &in;
  ScriptCheck check;
  ScriptCommand command;
  for (bool first = true; ReadScriptCommand(reader, command); first = false) {
    // The parser refuses a seed anywhere later, so the first command is the one place to look.
    if (first && command.op == ScriptOp::Seed) {
      check.haveSeed = true;
      check.seed = command.seed;
    }
    if (command.op == ScriptOp::Screen || command.op == ScriptOp::Png || command.op == ScriptOp::Gif)
      check.captures.push_back(command);
  }
  check.error = reader.error;
  // Without an error this is the number of the last line read, so `error` alone tells whether the
  // script is sound.
  check.errorLine = reader.line;
  return check;
}

ParsedScript ParseScript(std::string_view text) {
  std::istringstream in{std::string(text)};
  ScriptReader reader;
  reader.in = &in;
  ParsedScript result;
  ScriptCommand command;
  while (ReadScriptCommand(reader, command)) result.commands.push_back(std::move(command));
  if (!reader.error.empty()) {
    // Commands before the malformed line are dropped too, so a caller gets a whole script or none
    // of it.
    result.commands.clear();
    result.error = reader.error;
  }
  return result;
}

}  // namespace kelmo
