/*
 * Holds the one world and answers bounds-checked lookups into its boards, stats and program texts.
 */
#include "world/world.h"

namespace kelmo {

World gWorld;

bool IsBoardIndex(int b) {
  // The size check matters after a load runs out of memory, which can leave the old BoardCount
  // beside emptied Boards.
  return b >= 1 && b <= gWorld.BoardCount && static_cast<size_t>(b) < gWorld.Boards.size();
}

int16_t FindStatAt(int16_t board, int x, int y) {
  if (!IsBoardIndex(board)) return -1;
  const auto& stats = gWorld.Boards[board].Stats;
  for (const Stat& s : stats) {
    // The column first: it rules out nearly every slot, live or free.
    if (s.X == x && s.Y == y && s.Active) return static_cast<int16_t>(&s - stats.data());
  }
  return -1;
}

const std::string& ProgramTextOf(const Stat& stat) {
  const auto& texts = gWorld.ProgramTexts;
  if (stat.ProgramIndex <= 0 || static_cast<size_t>(stat.ProgramIndex) >= texts.size()) {
    static const std::string empty;
    return texts.empty() ? empty : texts[0];
  }
  // The reference dangles once ProgramTexts reallocates or is reassigned, as a load does.
  return texts[stat.ProgramIndex];
}

}  // namespace kelmo
