// The options table: the parser's rules between options, and every option documented.
#include "app/options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "support/documentation.h"

namespace kelmo {
namespace {

// Parses `arguments` (after the program's name); the usage error, or "ok".
std::string Parse(std::vector<const char*> arguments, Options* out = nullptr) {
  // ParseOptions takes an argv-shaped array with the program's name at index 0, so {"--headless"}
  // reaches it as a count of 2.
  arguments.insert(arguments.begin(), "kelmo");
  Options o;
  std::string error;
  const bool ok = ParseOptions(static_cast<int>(arguments.size()), arguments.data(), o, error);
  // The copy is made on failure too, so a caller can look at the options whatever the verdict was.
  if (out) *out = o;
  return ok ? "ok" : error;
}

// The message is compared whole, so rewording one in the parser means rewording it here. Each case
// supplies what the other rules ask for, to reach the one it is about: --headless comes with
// --script before --terminal is added, since --headless alone already gives the first message. The
// cases ending in "ok" hold the combinations that must stay legal.
TEST(Options, RulesBetweenOptionsGiveTheirMessage) {
  const struct {
    std::vector<const char*> arguments;
    std::string error;
  } cases[] = {
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--script", "s.txt"}, "--script works with --headless only"},
      {{"--headless", "--script", "s.txt", "--terminal"}, "--headless and --terminal exclude each other"},
      {{"--headless", "--script", "s.txt", "--record", "r.txt"}, "--record works with a window or a terminal only"},
      {{"--record", "r.txt", "--replay", "p.txt"}, "--record and --replay exclude each other"},
      {{"--out", "w.zzt"}, "--out works with --watch only"},
      {{"--watch", "w.kwt", "a.zzt"}, "--watch plays the world it compiles, not also 'a.zzt'"},
      {{"--watch", "w.kwt", "--replay", "p.txt"}, "--watch excludes --record and --replay"},
      {{"--watch", "w.kwt", "--record", "r.txt"}, "--watch excludes --record and --replay"},
      {{"--watch"}, "--watch needs a world source"},
      {{"--keep-place", "a.zzt"}, "--keep-place works with --watch only"},
      {{"--dir", ""}, "--dir needs a folder"},
      {{"--record"}, "--record needs a file"},
      {{"-x"}, "unknown option '-x'"},
      {{"--windowed", "--dir", "d", "--watch", "w.kwt", "--out", "w.zzt"}, "ok"},
      {{"--headless", "--script", "s.txt", "a.zzt"}, "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(Parse(c.arguments), c.error) << c.error;
}

// --seed and a script's seed read numbers alike, so that every session recorded with a
// --seed replays.
TEST(Options, SeedIsReadAsTheScriptReadsIt) {
  // No verdict is written down for these texts; the test asks only that both readers give the same
  // one. The empty text becomes the script line "seed " with nothing after it.
  for (const char* text : {"7", "-2.5", "1e3", "0.1", "nan", "inf", "0x10", "1e999", "+3", ""}) {
    Options o;
    const bool option = Parse({"--seed", text}, &o) == "ok";
    const ParsedScript script = ParseScript(std::string("seed ") + text + "\n");
    // A script that parses without yielding a command has set no seed, so it counts as a refusal.
    // That also makes commands[0] below valid to read.
    EXPECT_EQ(option, script.ok() && !script.commands.empty()) << '"' << text << '"';
    if (option && !script.commands.empty()) {
      EXPECT_EQ(o.seed, script.commands[0].seed) << text;
    }
  }
}

// --help and --version are shown at once: what follows them is not read.
TEST(Options, HelpAndVersionStopTheReading) {
  Options o;
  EXPECT_EQ(Parse({"--windowed", "-h", "--no-such-option"}, &o), "ok");
  EXPECT_EQ(o.shows, Options::Shows::Help);
  // Reusing `o` is fine because Parse overwrites it with a fresh Options, so Help does not linger.
  // A lone --headless would fail for want of --script; "ok" shows that the rule is not applied
  // once --version is met.
  EXPECT_EQ(Parse({"--version", "--headless"}, &o), "ok");
  EXPECT_EQ(o.shows, Options::Shows::Version);
}

// True when a row of the Markdown table `table` names `written` as a word of code.
bool InTableRow(const std::string& table, const std::string& written) {
  // Looks at every occurrence, because the first may be in prose or inside a longer word. With
  // "--watch", the row "| `--watch FILE` |" matches: a backtick before, a space after.
  for (size_t at = table.find(written); at != std::string::npos; at = table.find(written, at + 1)) {
    // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
    const size_t row = table.rfind('\n', at) + 1;
    const char after = at + written.size() < table.size() ? table[at + written.size()] : '\n';
    // The test for '|' has to come first. For a match at index 0 the row starts with the option's
    // own dash, so the condition ends there and at - 1 is not evaluated.
    if (table[row] == '|' && (table[at - 1] == '`' || table[at - 1] == ' ') && (after == '`' || after == ' '))
      return true;
  }
  return false;
}

// The help fits an 80-column console and lists what this build offers, and only that.
TEST(Options, TheHelpFitsEightyColumnsAndListsOnlyWhatTheBuildOffers) {
  const std::string help = HelpText();
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), kHelpWidth) << line;
  // Comparing two booleans catches both mistakes: an offered option left out and an unoffered one
  // listed. The spaces around the name keep it from matching as the beginning of a longer one.
  for (const OptionEntry& entry : OptionTable())
    EXPECT_EQ(help.find("  " + std::string(entry.name) + " ") != std::string::npos, Offered(entry)) << entry.name;
#ifdef _WIN32
  // Named outright, because the loop above would still pass if the table wrongly offered these
  // options on Windows.
  EXPECT_EQ(help.find("--terminal"), std::string::npos);
  EXPECT_EQ(help.find("--watch"), std::string::npos);
#endif
}

TEST(Options, EveryOptionIsInTheHelpTheManualAndTheReadme) {
  const std::string help = HelpText();
  const std::string manual = SourceFile("packaging/kelmo.6.in");
  const std::string table = Section(SourceFile("README.md"), "## Command line", "**");
  ASSERT_FALSE(manual.empty());
  // With an empty table InTableRow would fail for each option in turn; stopping here gives a
  // single failure.
  ASSERT_FALSE(table.empty());
  for (const OptionEntry& entry : OptionTable()) {
    const std::string name(entry.name);
    const std::string written = entry.argument.empty() ? name : name + " " + std::string(entry.argument);
    // Only the help varies with the build. The manual and the README must describe an option even
    // where this build does not offer it.
    if (Offered(entry)) {
      EXPECT_NE(help.find("  " + written + " "), std::string::npos) << written;
    }
    EXPECT_TRUE(ManualDescribes(manual, "OPTIONS", entry.name, entry.argument)) << written;
    EXPECT_TRUE(InTableRow(table, written)) << written;
  }
}

}  // namespace
}  // namespace kelmo
