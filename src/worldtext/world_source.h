// The text source format of worlds (described in docs/world-format.md): compiling a
// source into a world record or file, and dumping a record back as source.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "worldtext/world_file.h"

namespace kelmo::worldtools {

// A mistake in a source text, with the 1-based line and column it was found at (line 0:
// a mistake of the whole source).
class SourceError : public std::runtime_error {
 public:
  SourceError(int line, const std::string& what, int column = 1)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line), column_(column), message_(what) {}
  int line() const { return line_; }
  int column() const { return column_; }
  // What is wrong, without the line.
  const std::string& message() const { return message_; }

 private:
  int line_;
  int column_;
  std::string message_;
};

// "FILE:LINE:COL: error: WHAT", or "FILE: error: WHAT" for a mistake of no line; the form
// every tool prints a source's mistakes in.
std::string FormatSourceError(const std::string& path, const SourceError& error);

// Where a source wrote each board and stat, so that findings about the compiled world can
// name source lines. Lines are 1-based; 0 means the source has no such line.
struct SourcePlaces {
  struct StatPlace {
    int line = 0;           // the stat line
    int programLine = 0;    // the "program" line; program line L is source line programLine + L
    int programIndent = 0;  // blanks taken off the start of each program line
  };
  struct BoardPlace {
    int line = 0;       // the "board" line
    int exitsLine = 0;  // the last "exits" line
    std::vector<int> rowLines;    // picture row y is source line rowLines[y - 1]
    std::vector<int> rowColumns;  // ... and its cell x is at column rowColumns[y - 1] + x
    std::vector<StatPlace> stats;  // by stat slot
  };
  std::vector<BoardPlace> boards;
  int keysLine = 0;          // the last "keys" line
  int startBoardLine = 0;    // the "startboard" line
  int startBoardColumn = 0;  // ... and the column of its number
};

// Both throw SourceError on a mistake in the text. Given places, ParseWorldSource fills
// it in; given errors, it reads on past each mistake (a line or a board whose mistake
// leaves the rest readable) and gathers them there, at most kMaxSourceErrors, instead of
// throwing: the record is then only what could be read. Given stop, it stops reading at
// the line where *stop turns true, the record then cut there (a caller that gave up on it).
inline constexpr size_t kMaxSourceErrors = 50;
WorldRecord ParseWorldSource(std::string_view text, SourcePlaces* places = nullptr,
                             std::vector<SourceError>* errors = nullptr, const std::atomic<bool>* stop = nullptr);
std::vector<uint8_t> CompileWorldSource(std::string_view text);
// A file's bytes as the source text the readers above take, without a copy.
inline std::string_view SourceText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
// Throws SourceError at the board line of the first board larger than a board can hold.
void CheckBoardSizes(const WorldRecord& world, const SourcePlaces& places);

// The picture characters of every legend line in text (lines of other kinds are
// skipped), with the blank predefined as empty colour 0. Throws SourceError.
std::map<uint8_t, Tile> ParseLegend(std::string_view text);

// The source text for a world record; compiling it gives the record back.
std::string DumpWorldSource(const WorldRecord& world);
// The source text for a world file's bytes; throws std::runtime_error when the bytes
// are not a world file that can be followed to its end.
std::string DumpWorldFile(const std::vector<uint8_t>& bytes);

// The name of colour 0..15 in the source format ("black" .. "white").
std::string ColourName(int colour);

// True for a line (its leading blanks taken off) that starts a program or a board: a program
// block ending in "end" that meets one has lost its end, so the dumper gives a program with
// such a line another terminator.
bool StartsSourceBlock(std::string_view line);

// Element names of the source format ("solid", "lion", "textred", ...).
std::string ElementName(uint8_t element);
// The code of an element name, or -1.
int ElementByName(const std::string& name);

}  // namespace kelmo::worldtools
