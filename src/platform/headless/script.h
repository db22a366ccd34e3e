// The automation script: one command per line, from the table of commands below; '#'
// starts a comment.
#pragma once
#include <cstdint>
#include <deque>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"  // the key names scripts use
#include "platform/pointer.h"

namespace kelmo {

enum class ScriptOp { Wait, Down, Up, Click, Pointer, Screen, Png, Seed, Skip, Gif, Reload, Step };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int value = 0;     // milliseconds for Wait, Skip and Gif, key code for Down, Up and Step
  std::string path;  // for Screen, Png and Gif
  int line = 0;
  double seed = 0;   // for Seed
  PointerEvent pointer;  // for Pointer
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when the text is malformed
  bool ok() const { return error.empty(); }
};

struct ScriptLineWords;

// A command of the script: the one place that names it, reads it and documents it.
struct ScriptCommandEntry {
  std::string_view name;      // "wait"
  std::string_view argument;  // its argument's name in the help ("MS"); empty when it takes none
  std::string_view help;      // the help text, lines separated by '\n'
  // Appends the commands a line of this command gives; the error, empty when the line is sound.
  std::string (*read)(const ScriptLineWords& line);
  bool needsWatch = false;  // only of use with the watch of a source (--watch)
};

std::span<const ScriptCommandEntry> ScriptCommandTable();

// What the help says of the KEY the commands take and of the script's end.
inline constexpr std::string_view kScriptKeysHelp =
    "KEY: Escape, Enter, Space, Tab, Backspace, LShift, RShift, LControl,\n"
    "LAlt, Up, Down, Left, Right, Insert, Delete, Home, End, PageUp,\n"
    "PageDown, F1..F12, A..Z, 0..9, or a DirectInput key code of two or\n"
    "more digits (01 is Escape). X Y: a column 1..80 and a row 1..25.\n"
    "The run ends with status 0 when the script ends.";

// `tap KEY` becomes down, wait 30, up, wait 30.
ParsedScript ParseScript(std::string_view text);

// Reads a script from a stream one line at a time, so a script of any length is never
// held in memory whole.
struct ScriptReader {
  std::istream* in = nullptr;
  int line = 0;
  bool sawCommand = false;        // `seed` is accepted only before every other command
  std::deque<ScriptCommand> ready;  // the commands of the line read last (a tap gives four)
  std::string error;                // "line N: ..." once a malformed line was met
};

// A line of a script or a recording: at most this many characters, so that no input
// makes the reader hold more.
inline constexpr size_t kLongestScriptLine = 4096;
enum class ScriptLine { Read, TooLong, End };
// Reads up to the next newline (which is dropped) into `line`. TooLong stops after
// kLongestScriptLine characters; End means the stream had nothing left.
ScriptLine ReadScriptLine(std::istream& in, std::string& line);

// The next command, or false at the end of the stream or at a malformed line (then
// `error` says which).
bool ReadScriptCommand(ScriptReader& reader, ScriptCommand& command);

// Reads a seed as --seed and the script's seed take it, and as a recording writes it: a
// decimal number such as 7, -2.5 or 1e3. False for anything else (hexadecimal, inf, nan,
// blanks) and for a number beyond the range of a double.
bool ReadSeed(std::string_view text, double& seed);

// Reads a whole script through, a line at a time: the first malformed line's error (empty
// when there is none), and the seed when the script sets one.
struct ScriptCheck {
  std::string error;
  int errorLine = 0;                      // the line of the error
  std::vector<ScriptCommand> captures;    // the screen, png and gif lines, which write files
  bool haveSeed = false;
  double seed = 0;
};
ScriptCheck CheckScript(std::istream& in);

}  // namespace kelmo
