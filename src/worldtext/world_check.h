// The world checker: finds in a world file or a world source what would make the player
// flash an error, refuse or cut the world, or what can never happen in play.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace kelmo::worldtools
