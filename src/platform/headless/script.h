// The automation script: one command per line (wait, down, up, tap, click, screen, png),
// '#' starts a comment.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

enum class ScriptOp { Wait, Down, Up, Click, Screen, Png };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int value = 0;     // milliseconds for Wait, key code for Down and Up
  std::string path;  // for Screen and Png
  int line = 0;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line N: ..." when the text is malformed
  bool ok() const { return error.empty(); }
};

// `tap KEY` becomes down, wait 30, up, wait 30.
ParsedScript ParseScript(std::string_view text);

// The DirectInput key code of a key name (Escape, Enter, Space, LShift, RShift, Up, Down,
// Left, Right, F1..F12, A..Z, 0..9; any case) or of a decimal code 0..255 written with two or
// more digits ("01" is Escape, while "1" names the digit key); -1 when the name is unknown.
int KeyCodeByName(std::string_view name);

}  // namespace kelmo
