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

struct Finding {
  bool error = false;  // an error, else a warning
  // "FILE:LINE:COL" for a source; "FILE: board N (title), stat at X,Y, program line L"
  // (as far as it applies) for a world file; "FILE" for the whole file.
  std::string where;
  std::string text;
};

// "WHERE: error: TEXT" or "WHERE: warning: TEXT".
std::string FormatFinding(const Finding& finding);

// Checks the bytes of the file at path: a world file when they start as one (FF FF),
// a world source otherwise. Loads the world into gWorld to read its programs with the
// object language's own readers. Findings come in source-line order for a source, in
// board and stat order for a world file; repeated lines are given once.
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
