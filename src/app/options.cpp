/*
 * Turns the command line into Options and writes the help, both from the one table kOptions.
 * ParseOptions looks each argument up in the table, hands its value to the entry's setter and,
 * once the whole line is read, lets BrokenRule test what the given options need or exclude.
 * HelpText walks the same table, leaves out what Offered says this build lacks, and flows each
 * text into lines with HelpEntry. RulesOf is applied to the parsed options and settles how taps
 * are treated.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/headless/script.h"

namespace kelmo {
namespace {

using Rule = OptionRule;
using Kind = OptionRule::Kind;

// An empty value is stored too, but the false result makes ParseOptions stop with the entry's
// badValue.
bool SetText(std::string& field, std::string_view value) {
  field = value;
  return !value.empty();
}

bool SetSeed(Options& o, std::string_view value) {
  o.haveSeed = ReadSeed(value, o.seed);
  return o.haveSeed;
}

// BOARD or BOARD,X,Y: a board 0..255 and a cell of the playing area.
bool SetStart(Options& o, std::string_view value) {
  std::vector<int> numbers;
  // The test is <= so that an empty part after a trailing comma is still seen: for "3," the second
  // round has at = 2, equal to the size, finds an empty part and refuses the value. Four numbers
  // are enough to know there are too many, so reading stops there.
  for (size_t at = 0; at <= value.size() && numbers.size() < 4;) {
    const size_t comma = std::min(value.find(',', at), value.size());
    int n = 0;
    const std::string_view part = value.substr(at, comma - at);
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    // from_chars stops at the first character it cannot use, so the end test refuses "12x"; ec
    // catches "x" and numbers too large for int. Blanks and a leading plus sign are refused as
    // well.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return false;
    numbers.push_back(n);
    at = comma + 1;
  }
  // A column without its row is refused: "3,10" gives two numbers, "3" one and "3,10,5" three.
  if (numbers.size() != 1 && numbers.size() != 3) return false;
  if (numbers[0] < 0 || numbers[0] > 255) return false;
  const bool cell = numbers.size() == 3;
  if (cell && (numbers[1] < 1 || numbers[1] > 60 || numbers[2] < 1 || numbers[2] > 25)) return false;
  o.startBoard = numbers[0];
  // Zero stands for no cell given; it cannot be mistaken for a real column or row, since those
  // start at 1.
  o.startX = cell ? numbers[1] : 0;
  o.startY = cell ? numbers[2] : 0;
  return true;
}

// The order here is the order of the help and also the order in which BrokenRule tests, so the
// earliest entry's message wins: "--record a --headless" reports that --headless needs --script,
// not that --record excludes it. An entry with an empty argument text consumes no value. A setter
// returns whether it accepts the value, which is why the plain switches return the true they
// assign.
constexpr OptionEntry kOptions[] = {
    {"--edit", "", "",
     "open WORLD (a .zzt world file or a .kwt source) in the board editor,\n"
     "or a new world without WORLD; where the player would play (a window,\n"
     "or a terminal), or with --headless --script driven by a script (see\n"
     "docs/editor.md)",
     [](Options& o, std::string_view) { return o.edit = true; }, "",
     {Rule{Kind::Excludes, "--record", "--edit excludes --record, --replay and --watch"},
      Rule{Kind::Excludes, "--replay", "--edit excludes --record, --replay and --watch"},
      Rule{Kind::Excludes, "--watch", "--edit excludes --record, --replay and --watch"}}},
    {"--windowed", "", "",
     "open a resizable window instead of filling the screen\n"
     "(Alt+Enter switches between the two while playing)",
     [](Options& o, std::string_view) { return o.windowed = true; }, "", {}, false, OptionBuilds::WithWindow},
    {"--terminal", "", "",
     "draw in this terminal instead of a window (needs 80 x 25);\n"
     "also the default when no display is available",
     [](Options& o, std::string_view) { return o.terminal = true; }, "", {}, false, OptionBuilds::NotWindows},
    {"--dir", "", "FOLDER",
     "look for world files in FOLDER (default: the program's folder;\n"
     "the font MODE437.cpi is always read from the program's folder)",
     [](Options& o, std::string_view v) { return SetText(o.folder, v); }, "--dir needs a folder"},
    {"--seed", "", "N", "seed the random generator with N instead of the time of day", SetSeed,
     "--seed needs a number"},
    {"--headless", "", "", "run without a display, driven by a script (needs --script)",
     [](Options& o, std::string_view) { return o.headless = true; }, "",
     {Rule{Kind::Needs, "--script", "--headless needs --script FILE"},
      Rule{Kind::Excludes, "--terminal", "--headless and --terminal exclude each other"}}},
    {"--script", "", "FILE",
     "the script for --headless, one command a line ('#' starts a comment):",
     [](Options& o, std::string_view v) { return SetText(o.scriptPath, v); }, "--script needs a file",
     {Rule{Kind::Needs, "--headless", "--script works with --headless only"}}, true},
    {"--record", "", "FILE",
     "write the session, played in a window or a terminal, to FILE as a\n"
     "script that --headless --script FILE or --replay FILE plays back\n"
     "exactly (with the world, the --dir folder and the seed it names);\n"
     "a Print Screen adds the line '# Print Screen: NAME' at its moment;\n"
     "FILE.partial-XXXXXX holds it until the session ends",
     [](Options& o, std::string_view v) { return SetText(o.recordPath, v); }, "--record needs a file",
     {Rule{Kind::Excludes, "--headless", "--record works with a window or a terminal only"},
      Rule{Kind::Excludes, "--replay", "--record and --replay exclude each other"}}},
    {"--replay", "", "FILE",
     "play a recording back in a window or a terminal at the speed it was\n"
     "played, with the WORLD given or else the one it names; Escape stops it",
     [](Options& o, std::string_view v) { return SetText(o.replayPath, v); }, "--replay needs a file",
     {Rule{Kind::Excludes, "--headless",
           "--replay plays in a window or a terminal; --headless --script FILE replays without one"}}},
    {"--watch", "", "SOURCE",
     "compile the world source SOURCE (.kwt) and play it; each time the\n"
     "file is saved it is compiled again and loaded in place: the screen\n"
     "and the board shown stay, a game restarts on that board. A source\n"
     "that does not compile keeps the running world and shows its first\n"
     "error on the message row (until a save loads) and on standard error;\n"
     "the checker's findings of each save and the errors objects show in\n"
     "play go to standard error with their source lines",
     [](Options& o, std::string_view v) { return SetText(o.watchPath, v); }, "--watch needs a world source",
     {Rule{Kind::Excludes, kWorldArgument, "--watch plays the world it compiles, not also"},
      Rule{Kind::Excludes, "--record", "--watch excludes --record and --replay"},
      Rule{Kind::Excludes, "--replay", "--watch excludes --record and --replay"}},
     false, OptionBuilds::NotWindows},
    {"--out", "", "FILE",
     "with --watch: write the compiled world to FILE (default: a temporary\n"
     "folder, removed at the end)",
     [](Options& o, std::string_view v) { return SetText(o.outPath, v); }, "--out needs a file",
     {Rule{Kind::Needs, "--watch", "--out works with --watch only"}}, false, OptionBuilds::NotWindows},
    {"--keep-place", "", "",
     "with --watch: a reload in a game keeps the player's cell (when the\n"
     "new board has room there) and the counters, instead of restarting\n"
     "the board as the file has it",
     [](Options& o, std::string_view) { return o.keepPlace = true; }, "",
     {Rule{Kind::Needs, "--watch", "--keep-place works with --watch only"}}, false, OptionBuilds::NotWindows},
    {"--start", "", "BOARD[,X,Y]",
     "start a game at once on board BOARD (numbered from 0 as in the\n"
     "source) instead of the title screen, the player at column X, row Y\n"
     "(a board the world lacks, or a cell that is not empty, is refused);\n"
     "for trying a far part of a world",
     SetStart, "--start needs a board 0..255, or BOARD,X,Y with X 1..60 and Y 1..25"},
    {"--keys", "", "MAPPING",
     "how the window reads letter commands (W, P, Q, Y, N, ...): 'letter'\n"
     "(default) by the letter the key types in your keyboard layout, or\n"
     "'position' by where the key sits on a US keyboard. Arrows, Enter,\n"
     "Escape, Shift, Space and F-keys always go by position; a terminal\n"
     "sends letters, so there letter commands always follow the letter",
     [](Options& o, std::string_view v) {
       // The field is set before the value is judged; a refused value leaves it false, but the
       // parse then ends in an error anyway.
       o.keysByPosition = v == "position";
       return v == "letter" || v == "position";
     },
     "--keys needs 'letter' or 'position'", {}, false, OptionBuilds::WithWindow},
    {"--poll-only", "", "",
     "a step of the game reads only the keys held at that moment, so a\n"
     "tap between two steps is lost (by default every tap moves once)",
     [](Options& o, std::string_view) { return o.pollOnly = true; }},
    {"--version", "", "", "show the version",
     [](Options& o, std::string_view) { return (o.shows = Options::Shows::Version), true; }},
    {"--help", "-h", "", "show this text",
     [](Options& o, std::string_view) { return (o.shows = Options::Shows::Help), true; }},
};

// KELMO_VERSION must be a string literal, as it is joined to its neighbours during compilation.
constexpr const char* kHelpStart =
    "kelmo " KELMO_VERSION "\n"
    "Usage: kelmo [options] [WORLD]\n"
    "Plays the world files (.zzt, .sav, .brd) of a folder on an 80 x 25 colour text\n"
    "screen. WORLD, a world file, is loaded before the title screen first shows;\n"
    "its folder is then the one the file selector lists, unless --dir names another.\n"
    "\n"
    "Options:\n";

// The literal ends inside the conditional, so each branch has to finish the sentence and carry its
// own semicolon.
constexpr const char* kHelpEnd =
    "\n"
    "Exit status: 0 when the application ends normally; 1 when it cannot start (no\n"
    "usable font, an unreadable --dir, no display), when a script's output or the\n"
    "recording cannot be written, or when no game step reads a script's step; 2\n"
    "for a wrong command line, a script or recording that cannot be read or is\n"
#ifdef _WIN32
    "malformed, or an output that would overwrite an input.\n";
#else
    "malformed, or an output that would overwrite an input; 128 + N when signal N\n"
    "ended it (129 SIGHUP, 130 SIGINT, 143 SIGTERM: the run ends in order, as when\n"
    "the window is closed).\n";
#endif

#ifdef _WIN32
// As constants rather than macros, these let Offered and HelpText choose with ordinary code that
// every build compiles.
constexpr bool kWindowsBuild = true;
#else
constexpr bool kWindowsBuild = false;
#endif
#if defined(_WIN32) || defined(KELMO_WITH_SDL)
// A Windows build counts as having a window even without KELMO_WITH_SDL.
constexpr bool kWindowBuild = true;
#else
constexpr bool kWindowBuild = false;
#endif

// The help's options column is this wide; their text starts after it. The script's
// commands are a column of their own within that text.
constexpr size_t kHelpColumn = 19;
// Added to kHelpColumn, so a command's text starts after 19 + 16 = 35 characters. Its name is
// indented by 21, which leaves 13 for name and argument before the separating blank.
constexpr size_t kScriptHelpColumn = 16;

// `help` (its line breaks taken as blanks) flowed into lines of at most kHelpWidth: the
// first after `left` padded to `column`, the others indented by `indent`.
std::string HelpEntry(std::string left, size_t column, size_t indent, std::string_view help) {
  // At least one blank follows `left` even when it overruns its column: "  --start BOARD[,X,Y]"
  // has 21 characters, so its text begins after 22 instead of 19, while the lines below it still
  // indent by 19.
  left.resize(std::max(left.size() + 1, column), ' ');
  std::string text = left;
  size_t used = left.size();
  bool wordOnLine = false;
  while (!help.empty()) {
    const size_t end = std::min(help.find_first_of(" \n"), help.size());
    const std::string_view word = help.substr(0, end);
    // The last word has no separator after it; the min keeps remove_prefix within the view, as
    // going past its end is undefined.
    help.remove_prefix(std::min(end + 1, help.size()));
    // Two separators in a row give an empty word, skipped so that blanks do not double.
    if (word.empty()) continue;
    // The 1 is the blank before the word. The first word on a line is not tested, so one too wide
    // for any line runs over the limit instead of leaving an empty line before it.
    if (wordOnLine && used + 1 + word.size() > kHelpWidth) {
      text += "\n" + std::string(indent, ' ');
      used = indent;
      wordOnLine = false;
    }
    if (wordOnLine) {
      text += ' ';
      ++used;
    }
    text += word;
    used += word.size();
    wordOnLine = true;
  }
  return text + "\n";
}

// `name` and its argument, as the help writes them.
std::string Written(std::string_view name, std::string_view argument) {
  return argument.empty() ? std::string(name) : std::string(name) + " " + std::string(argument);
}

// Matches whole names only, so neither abbreviations nor "--dir=FOLDER" are found. The alias is
// checked for being empty first, or an empty argument would match the first entry without one.
const OptionEntry* FindOption(std::string_view arg) {
  for (const OptionEntry& entry : kOptions)
    if (arg == entry.name || (!entry.alias.empty() && arg == entry.alias)) return &entry;
  return nullptr;
}

// The usage error of the first rule the command line breaks, or empty.
std::string BrokenRule(const std::vector<std::string_view>& given, const Options& o) {
  auto isGiven = [&](std::string_view name) {
    // The world is no table entry and never appears in `given`, so its presence is read from
    // worldPath.
    if (name == kWorldArgument) return !o.worldPath.empty();
    for (std::string_view g : given)
      if (g == name) return true;
    return false;
  };
  // Every given option's rules are tested, so an exclusion written on one side is enough: --record
  // names --replay, and the pair is refused in either order. A need must stand with the option
  // that has it.
  for (const OptionEntry& entry : kOptions) {
    if (!isGiven(entry.name)) continue;
    for (const OptionRule& rule : entry.rules) {
      // One comparison covers both kinds: a Needs rule is kept when the other option is given, an
      // Excludes rule when it is not. Kind::None sets no condition.
      if (rule.kind == Kind::None || isGiven(rule.other) == (rule.kind == Kind::Needs)) continue;
      std::string message(rule.message);
      // This rule's message breaks off at "not also", and the path completes it: "--watch plays
      // the world it compiles, not also 'town.zzt'".
      if (rule.other == kWorldArgument) message += " '" + o.worldPath + "'";
      return message;
    }
  }
  return {};
}

}  // namespace

// The span refers to the constant table itself and stays valid for the whole run.
std::span<const OptionEntry> OptionTable() { return kOptions; }

// For example, a build for another system than Windows and without KELMO_WITH_SDL leaves out
// --windowed and --keys but keeps --terminal and --watch.
bool Offered(const OptionEntry& entry) {
  switch (entry.builds) {
    case OptionBuilds::NotWindows: return !kWindowsBuild;
    case OptionBuilds::WithWindow: return kWindowBuild;
    case OptionBuilds::All: break;
  }
  return true;
}

// Fills `o` as it reads, so after a false result `o` may hold part of the line and only `error` is
// meaningful. `o` should come in fresh: a worldPath already set would make the first world count
// as a second one.
bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionEntry* entry = FindOption(arg);
    if (entry == nullptr) {
      // A world file whose name starts with a dash has to be given with a folder, as in
      // "./-town.zzt".
      if (arg.starts_with("-")) {
        error = "unknown option '" + std::string(arg) + "'";
      } else if (!o.worldPath.empty()) {
        error = "one world at a time, not also '" + std::string(arg) + "'";
      } else {
        o.worldPath = arg;
        continue;
      }
      return false;
    }
    std::string_view value;
    if (!entry->argument.empty()) {
      if (i + 1 >= argc) {
        error = entry->badValue;
        return false;
      }
      // The next argument is the value whatever it looks like: "--dir --windowed" names a folder
      // called "--windowed".
      value = argv[++i];
    }
    if (!entry->set(o, value)) {
      error = entry->badValue;
      // The refused value completes the message: "--keys needs 'letter' or 'position', not
      // 'qwerty'".
      if (!value.empty()) error += ", not '" + std::string(value) + "'";
      return false;
    }
    // Help and version end the reading at once, with no rule tested: "--headless --help" succeeds
    // without a script. A mistake earlier on the line is still reported first.
    if (o.shows != Options::Shows::Nothing) return true;
    // The table's name is kept, not the argument as typed, because the rules refer to options by
    // that name.
    given.push_back(entry->name);
  }
  // The rules wait for the end of the line, since the option another one needs may come after it.
  error = BrokenRule(given, o);
  return error.empty();
}

// Starts from recordedRules and can only turn taps to Lost; leaving out --poll-only does not turn
// them back to Kept.
InputRules RulesOf(const Options& o) {
  InputRules rules = o.recordedRules;
  if (o.pollOnly) rules.taps = TapRule::Lost;
  return rules;
}

std::string HelpText() {
  // Must agree with the builds that offer --watch, so that the help lists no script command
  // needing an option it leaves out.
  const bool watch = !kWindowsBuild;
  std::string text = kHelpStart;
  for (const OptionEntry& entry : kOptions) {
    if (!Offered(entry)) continue;
    text += HelpEntry("  " + Written(entry.name, entry.argument), kHelpColumn, kHelpColumn, entry.help);
    if (!entry.listsScriptCommands) continue;
    const std::string indent(kHelpColumn + 2, ' ');
    for (const ScriptCommandEntry& command : ScriptCommandTable()) {
      if (command.needsWatch && !watch) continue;
      text += HelpEntry(indent + Written(command.name, command.argument), kHelpColumn + kScriptHelpColumn,
                        kHelpColumn + kScriptHelpColumn, command.help);
    }
    // An empty `left` is padded to 19 blanks, which lines this text up with the options' own.
    text += HelpEntry("", kHelpColumn, kHelpColumn, kScriptKeysHelp);
  }
  return text + kHelpEnd;
}

}  // namespace kelmo
