/*
 * Checks which stat slot a board cell resolves to: the lowest active one when several share the
 * cell, and -1 when none does.
 */
#include <gtest/gtest.h>

#include "world/world.h"

namespace kelmo {
namespace {

TEST(FindStatAt, FindsLowestLiveSlotOnCell) {
  gWorld = World{};
  gWorld.BoardCount = 1;
  // Two entries, because the board under test is number 1.
  gWorld.Boards.resize(2);
  auto& stats = gWorld.Boards[1].Stats;
  stats[0] = Stat{.Active = true, .X = 5, .Y = 7};
  stats[3] = Stat{.Active = true, .X = 9, .Y = 9};
  stats[9] = Stat{.Active = true, .X = 9, .Y = 9};
  stats[4] = Stat{.Active = false, .X = 2, .Y = 2};
  EXPECT_EQ(FindStatAt(1, 5, 7), 0);
  EXPECT_EQ(FindStatAt(1, 6, 7), -1);
  EXPECT_EQ(FindStatAt(1, 9, 9), 3);
  EXPECT_EQ(FindStatAt(1, 2, 2), -1);
  EXPECT_EQ(FindStatAt(5, 5, 7), -1);  // no such board
}

}  // namespace
}  // namespace kelmo
