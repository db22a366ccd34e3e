// The world checker: finds in a world file or a world source what would make the player
// flash an error, refuse or cut the world, or what can never happen in play.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "worldtext/world_source.h"

namespace kelmo::worldtools {

// Where a finding is; a part that does not apply is absent, and a place with no part at
// all is the whole file. A source names a line and a column; a world file a board, on it
// a cell or a stat, and in the stat's program a line and a column.
struct FindingPlace {
  struct Cell {
    int x = 0, y = 0;
  };
  struct Stat {
    int slot = 0;  // the stat's index on its board
    int x = 0, y = 0;
  };
  std::optional<int> line;         // a source's line, from 1
  std::optional<int> board;        // a world file's board, from 0
  std::string boardTitle;          // its title, as the font shows it (UTF-8)
  std::optional<Cell> cell;        // a cell of the board
  std::optional<Stat> stat;        // a stat of the board
  std::optional<int> programLine;  // a line of the stat's program, from 1
  std::optional<int> column;       // on the source's line or the program's line, from 1
};

struct Finding {
  bool error = false;  // an error, else a warning
  std::string file;    // the path the checker was given
  FindingPlace place;
  std::string text;
};

// The place as findings name it: "LINE:COL" for a source; "board N (title), at X,Y" or
// "board N (title), stat at X,Y, program line L, column C" (as far as it applies) for a
// world file; "" for the whole file.
std::string PlaceText(const FindingPlace& place);

// "FILE:LINE:COL: error: TEXT" for a source, "FILE: board N ...: warning: TEXT" for a world
// file, "FILE: error: TEXT" for the whole file.
std::string FormatFinding(const Finding& finding);

// Checks the bytes of the file at path: a world file when they start as one (FF FF),
// a world source otherwise. Loads the world into gWorld to read its programs with the
// object language's own readers. Findings come in source-line order for a source, in
// board, stat and program-line order for a world file; repeated lines are given once.
std::vector<Finding> CheckWorld(const std::string& path, const std::vector<uint8_t>& bytes);

struct CheckContext;

// A source's check in two halves, for a caller that compiles on a thread of its own:
// PrepareSourceCheck compiles the source and checks what the loader takes, touching no
// module state of the engine (given stop, it gives up early once *stop turns true);
// FinishCheck then loads the world into gWorld to check its boards and programs (the
// caller keeps its own world aside), and gives every finding, as CheckWorld does.
struct PreparedCheck {
  PreparedCheck();
  PreparedCheck(PreparedCheck&&) noexcept;
  PreparedCheck& operator=(PreparedCheck&&) noexcept;
  ~PreparedCheck();

  std::unique_ptr<CheckContext> context;
  std::vector<uint8_t> world;               // the compiled world file; empty when it did not compile
  std::optional<SourceError> compileError;  // the first mistake that kept it from compiling
  bool loadable = false;                    // whether FinishCheck has boards and programs to check
};
PreparedCheck PrepareSourceCheck(const std::string& path, const std::vector<uint8_t>& bytes,
                                 const std::atomic<bool>* stop = nullptr);
std::vector<Finding> FinishCheck(PreparedCheck& check);
// Where each program of a prepared source starts in it, by the program index the loader
// gives (index 0 is no program).
std::vector<SourcePlaces::StatPlace> ProgramPlaces(const PreparedCheck& check);

}  // namespace kelmo::worldtools
