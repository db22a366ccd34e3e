// The automation script: one command per line (seed, wait, skip, down, up, tap, click,
// screen, png, gif, reload), '#' starts a comment.
#pragma once
#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "input/keys.h"  // the key names scripts use

namespace kelmo {

enum class ScriptOp { Wait, Down, Up, Click, Screen, Png, Seed, Skip, Gif, Reload };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int value = 0;     // milliseconds for Wait, Skip and Gif, key code for Down and Up
  std::string path;  // for Screen, Png and Gif
  int line = 0;
  double seed = 0;   // for Seed
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when the text is malformed
  bool ok() const { return error.empty(); }
};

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


// Reads a whole script through, a line at a time: the first malformed line's error (empty
// when there is none), and the seed when the script sets one.
struct ScriptCheck {
  std::string error;
  bool haveSeed = false;
  double seed = 0;
};
ScriptCheck CheckScript(std::istream& in);

}  // namespace kelmo
