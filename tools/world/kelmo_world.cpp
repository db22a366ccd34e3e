// kelmo-world: compiles world sources into world files, dumps world files as source,
// checks worlds for mistakes and draws a map of a whole world.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "display/font_format.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/host.h"
#include "capture/png_writer.h"
#include "worldtext/world_check.h"
#include "worldtext/world_file.h"
#include "tools/world/world_map.h"
#include "worldtext/world_source.h"
#include "world/loader.h"

using namespace kelmo::worldtools;

namespace {

// The exit codes promised at the end are kept by the commands and main: 2 comes from Usage and
// from a bad --scale value, 1 from errors found and from caught exceptions. A change to either
// side must be carried to the other.
constexpr const char* kHelp =
    "Usage: kelmo-world COMMAND ...\n"
    "Tools for the world files the kelmo player plays and their text source format.\n"
    "\n"
    "  compile [--force] SOURCE WORLD\n"
    "                         check a text source (UTF-8), print what the check\n"
    "                         finds and compile it into a world file; a world with\n"
    "                         errors is not written unless --force is given, one\n"
    "                         the player would refuse never\n"
    "  dump WORLD [SOURCE]    write a world file as text source (to standard output\n"
    "                         without SOURCE)\n"
    "  check [--quiet] FILE   check a world file or a text source; one line a\n"
    "                         finding:\n"
    "                           FILE:LINE:COL: error: ...        (a source)\n"
    "                           FILE: board N (title), stat at X,Y, program line L,\n"
    "                             column C: warning: ...         (a world file)\n"
    "                         --quiet leaves the warnings out\n"
    "  map [--scale F] FILE OUT.png\n"
    "                         draw every board of a world file or source as the\n"
    "                         player draws it, laid out by the exits from the start\n"
    "                         board, the boards no exit reaches in rows below;\n"
    "                         F (0 < F <= 1) makes smaller thumbnails, e.g.\n"
    "                         --scale 0.25\n"
    "  --help                 show this text\n"
    "\n"
#ifdef _WIN32
    "While writing a world: check it, compile it and open the world file with\n"
    "kelmo, and map it.\n"
#else
    "While writing a world: check it, play it with 'kelmo --watch SOURCE', which\n"
    "reloads it in place each time it is saved, and map it.\n"
#endif
    "\n"
    "Exit status: 0 on success (check and compile: no errors, warnings allowed;\n"
    "compile --force: the world written), 1 when the input is faulty or a file\n"
    "cannot be read or written (check: errors found), 2 for a wrong command line.\n";

// Returns the exit status for a wrong command line, so that a caller can end with "return
// Usage();".
int Usage() {
  kelmo::WriteText(stderr,
                   "usage: kelmo-world compile [--force] SOURCE WORLD\n"
                   "       kelmo-world dump WORLD [SOURCE]   (to standard output without SOURCE)\n"
                   "       kelmo-world check [--quiet] WORLD-OR-SOURCE\n"
                   "       kelmo-world map [--scale F] WORLD-OR-SOURCE OUT.png\n"
                   "       kelmo-world --help\n");
  return 2;
}

// The line break is added after EscapedText has run, so it stays a real one; callers pass a single
// line without its end.
void PrintError(const std::string& line) { kelmo::WriteText(stderr, EscapedText(line) + "\n"); }

// Refuses to write output over input: a slip of the command line would lose the source.
void RefuseSamePath(const std::string& input, const std::string& output) {
  // Throwing lets the callers run this before they read or write anything; main prints the message
  // and exits with 1.
  if (kelmo::SameFile(input, output)) throw std::runtime_error("the output " + output + " is the input itself; nothing written");
}

// Checks a source and compiles it, printing the checker's findings. A world the player's
// own loader refuses is never written; one with errors only with --force.
int Compile(const std::vector<std::string>& args) {
  bool force = false;
  std::vector<std::string> files;
  for (const std::string& a : args) {
    // Options may stand before, between or after the files. Any other argument that begins with
    // "-" is a usage error, so a file with such a name has to be given as ./-name.
    if (a == "--force") force = true;
    else if (!a.starts_with("-")) files.push_back(a);
    else return Usage();
  }
  if (files.size() != 2) return Usage();
  const std::string& input = files[0];
  const std::string& output = files[1];
  RefuseSamePath(input, output);
  // The check's own compile gives the world: the source is parsed once.
  const std::vector<uint8_t> bytes = ReadFileBytes(input);
  PreparedCheck check = PrepareSourceCheck(input, bytes);
  // The check is finished before compileError is looked at, so a source that does not compile
  // still gets its list of findings.
  const std::vector<Finding> findings = FinishCheck(check);
  const size_t errors = std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; });
  // Without a compiled world there is nothing to write, so --force is not asked here.
  if (check.compileError) {
    // A world file read as text fails at every line; its first byte says enough.
    const bool worldFile = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF;
    if (!worldFile) {
      for (const Finding& f : findings) PrintError(FormatFinding(f));  // the source's mistakes among them
    }
    // The compile error is printed on its own when no finding counts as an error, or when the
    // findings were held back for a world file. Otherwise the findings above have already shown
    // errors. Either way the user sees at least one reason for the exit status 1.
    if (errors == 0 || worldFile) PrintError(FormatSourceError(input, *check.compileError));
    return 1;
  }
  const std::vector<uint8_t>& world = check.world;
  // The compiled bytes are tried in memory, ahead of the --force test and of the write, so a
  // refused world never reaches the output file.
  const int16_t code = kelmo::LoadWorldBytes(world.data(), world.size());
  if (code != kelmo::kLoadOk) {
    // The checker says why by line; the loader's own verdict closes the list.
    for (const Finding& f : findings) {
      // The checker may report the same refusal, which the line after the loop words with the
      // loader's reason. This prefix must stay equal to the checker's wording, or the refusal is
      // shown twice.
      if (!f.text.starts_with("the player refuses this world")) PrintError(FormatFinding(f));
    }
    PrintError(input + ": error: the player refuses this world: " + kelmo::LoadResultText(code, world.size()) +
               "; nothing written");
    return 1;
  }
  for (const Finding& f : findings) PrintError(FormatFinding(f));
  // From here on the world is known to load; the errors left are the checker's, and these are the
  // ones --force overrides. Warnings alone do not stop the write.
  if (errors > 0 && !force) {
    PrintError(input + ": error: " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
               " found; nothing written (--force writes the world anyway)");
    return 1;
  }
  WriteFileBytes(output, world);
  return 0;
}

// main calls this only with one or two arguments, so args[0] exists and a second one is the
// output.
int Dump(const std::vector<std::string>& args) {
  if (args.size() == 2) RefuseSamePath(args[0], args[1]);
  const std::string text = DumpWorldFile(ReadFileBytes(args[0]));
  if (args.size() == 2) {
    WriteFileBytes(args[1], std::vector<uint8_t>(text.begin(), text.end()));
  } else {
    kelmo::WriteText(stdout, text);
    // Standard output is buffered, so a full disk may show only at the flush. Without this test a
    // cut-off dump would end with status 0; ferror also catches a write that failed earlier.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
      throw std::runtime_error(std::string("cannot write standard output: ") + std::strerror(errno));
  }
  return 0;
}

// The findings are this command's result and go to standard output, unlike those of compile, which
// go to standard error.
int Check(const std::vector<std::string>& args) {
  bool quiet = false;
  std::string path;
  for (const std::string& a : args) {
    // The path is taken once: a second file name finds it filled and falls through to Usage.
    if (a == "--quiet") quiet = true;
    else if (!a.starts_with("-") && path.empty()) path = a;
    else return Usage();
  }
  if (path.empty()) return Usage();
  const std::vector<Finding> findings = CheckWorld(path, ReadFileBytes(path));
  bool errors = false;
  for (const Finding& f : findings) {
    // The error flag is set before --quiet is considered, and --quiet hides warnings only, so it
    // never changes the exit status.
    errors = errors || f.error;
    if (f.error || !quiet) kelmo::WriteText(stdout, EscapedText(FormatFinding(f)) + "\n");
  }
  return errors ? 1 : 0;
}

// Loads a world file or a compiled source into gWorld; titles by board number.
void LoadForMap(const std::string& path, std::vector<std::string>& titles) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  WorldRecord record;
  std::string reason;
  // Two 0xFF bytes at the start mark a world file; anything else is parsed as source, and a
  // mistake there leaves as an exception for main to print.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF) {
    // The record serves only for the titles here. If it cannot be read it is emptied, and the
    // loader below decides whether the world is usable and gives the reason.
    if (!ReadWorldFile(bytes, record, reason)) record = WorldRecord{};
  } else {
    record = ParseWorldSource(SourceText(bytes));
    // The source is turned into world file bytes so that both kinds of input pass through the same
    // loader.
    bytes = WriteWorldFile(record);
  }
  // Boards are appended in order, so a title's index is its board number, counted from 0.
  for (const BoardRecord& b : record.Boards) titles.push_back(b.Title);
  const int16_t code = kelmo::LoadWorldBytes(bytes.data(), bytes.size());
  if (code != kelmo::kLoadOk) {
    throw std::runtime_error("the player cannot load this world: " + kelmo::LoadResultText(code, bytes.size()));
  }
}

// The font is read from this program's folder, or else from the build folder it was made in.
std::string FontFolder() {
  const std::string own = kelmo::ExecutableFolder();
  std::error_code error;
  // With the error_code form a folder that cannot be read counts as one without the font instead
  // of throwing. The fallback is not tested here: DrawWorldMap looks for the file itself and
  // reports it missing.
  if (std::filesystem::is_regular_file(own + "/" + std::string(kelmo::fontformat::kFontFileName), error)) return own;
  return KELMO_FONT_FOLDER;
}

int Map(const std::vector<std::string>& args) {
  double scale = 1;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    // A --scale at the very end has no value; it fails this test, then the "-" test below, and
    // ends in Usage.
    if (args[i] == "--scale" && i + 1 < args.size()) {
      char* end = nullptr;
      scale = std::strtod(args[++i].c_str(), &end);
      // strtod stops at the first character it cannot use, so "0.25x" is refused by the end test.
      // An empty value gives 0 and fails the range, and the negated form also refuses NaN, which
      // fails every comparison.
      if (*end != '\0' || !(scale > 0 && scale <= 1)) {
        PrintError("kelmo-world: --scale needs a number above 0 and at most 1, not '" + args[i] + "'");
        return 2;
      }
    } else if (!args[i].starts_with("-")) {
      files.push_back(args[i]);
    } else {
      return Usage();
    }
  }
  if (files.size() != 2) return Usage();
  std::vector<std::string> titles;
  // Must come before DrawWorldMap, which draws whatever world gWorld holds.
  LoadForMap(files[0], titles);
  kelmo::Surface map;
  std::string error;
  // The second step runs only if the first succeeded, so error holds the message of the step that
  // failed.
  if (!DrawWorldMap(titles, FontFolder(), scale, map, error) || !kelmo::WritePng(files[1], map, error)) {
    throw std::runtime_error(error);
  }
  return 0;
}

// The file a command works on, which its messages name: the first argument that is
// neither an option nor an option's value.
std::string InputOf(const std::string& command, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Steps over the value too: "map --scale 0.5 town.txt town.png" gives town.txt, not 0.5. With
    // no file among the arguments the command's own name stands in.
    if (args[i] == "--scale") ++i;
    else if (!args[i].starts_with("-")) return args[i];
  }
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = kelmo::Utf8Arguments(argc, argv);
  if (arguments.size() < 2) return Usage();
  const std::string command = arguments[1];
  // Index 0 is the program and 1 the command, so the commands see only what follows; the size test
  // above keeps this range valid.
  const std::vector<std::string> args(arguments.begin() + 2, arguments.end());
  if (command == "--help" || command == "-h" || command == "help") {
    kelmo::WriteText(stdout, kHelp);
    return 0;
  }
  try {
    if (command == "compile") return Compile(args);
    // A wrong number of arguments matches no branch and so reaches the Usage at the end, as an
    // unknown command does.
    if (command == "dump" && (args.size() == 1 || args.size() == 2)) return Dump(args);
    if (command == "check") return Check(args);
    if (command == "map") return Map(args);
  } catch (const SourceError& e) {
    // This handler stands ahead of the general one so that a source mistake gets its own
    // formatter.
    PrintError(FormatSourceError(InputOf(command, args), e));
    return 1;
  } catch (const std::exception& e) {
    PrintError(InputOf(command, args) + ": error: " + e.what());
    return 1;
  }
  return Usage();
}
