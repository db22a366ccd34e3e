// The command line: one table of options that the parser, the help text and the checks
// between options read.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "input/input.h"

namespace kelmo {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What the command line asks for.
struct Options {
  enum class Shows { Nothing, Help, Version };
  Shows shows = Shows::Nothing;  // --help or --version: shown at once, nothing runs
  bool headless = false;
  bool edit = false;  // the board editor instead of the player
  bool windowed = false;
  bool terminal = false;
  bool haveSeed = false;
  double seed = 0;
  std::string folder;
  std::string scriptPath;
  std::string worldPath;
  std::string recordPath;
  std::string replayPath;
  std::string watchPath;
  std::string outPath;
  bool pollOnly = false;        // steps read only the keys held at that moment
  // The rules of input a replayed recording names; the program's own otherwise.
  InputRules recordedRules{TapRule::Kept, true};
  bool keysByPosition = false;  // letter commands by the key's place on a US keyboard
  bool keepPlace = false;
  int startBoard = -1;  // --start BOARD[,X,Y]
  int startX = 0;
  int startY = 0;
};

// The WORLD file named on the command line, as the rules name it.
inline constexpr std::string_view kWorldArgument = "WORLD";

// A condition an option puts on the rest of the command line.
struct OptionRule {
  enum class Kind { None, Needs, Excludes };
  Kind kind = Kind::None;
  std::string_view other;    // an option's name, or kWorldArgument
  std::string_view message;  // the usage error when broken; a rule on WORLD adds its name
};

// The builds an option is offered in.
enum class OptionBuilds {
  All,
  NotWindows,  // needs the terminal or the watch of a source, which Windows lacks
  WithWindow,  // the window's own (the SDL window, or Windows)
};

struct OptionEntry {
  std::string_view name;      // "--dir"
  std::string_view alias;     // another spelling ("-h"), or empty
  std::string_view argument;  // the argument's name in the help ("FOLDER"); empty for a flag
  std::string_view help;      // the help text, lines separated by '\n'
  // Stores the option in `o`; `value` is its argument, empty for a flag. False when the
  // option does not take that value.
  bool (*set)(Options& o, std::string_view value);
  std::string_view badValue = {};  // the usage error for a missing or refused argument
  std::array<OptionRule, 3> rules{};
  bool listsScriptCommands = false;  // the script commands and their keys follow the help text
  OptionBuilds builds = OptionBuilds::All;
};

// Whether this build offers the option (its help lists only those).
bool Offered(const OptionEntry& entry);

std::span<const OptionEntry> OptionTable();

// Reads the command line into `o`. False with the usage error in `error` when it is wrong;
// a --help or --version stops the reading, with o.shows telling which.
bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error);

// The rules of input the session runs under: the program's mends (a recording's own when
// one is replayed), with taps lost under --poll-only.
InputRules RulesOf(const Options& o);

// The text --help prints; no line is wider than kHelpWidth.
inline constexpr size_t kHelpWidth = 79;  // an 80-column console breaks a line of 80 itself
std::string HelpText();

}  // namespace kelmo
