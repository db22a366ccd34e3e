#include <string>
#include <vector>

#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using MovementTest = SimTest;

// Lays out a row east of the mover at (10, 5): one element per cell, from x = 11 on.
void LayRow(const std::vector<uint8_t>& row) {
  for (size_t i = 0; i < row.size(); ++i) Put(1, 11 + static_cast<int>(i), 5, row[i], 0x30 + i);
}

TEST_F(MovementTest, PushAheadRows) {
  struct Case {
    const char* name;
    std::vector<uint8_t> row;
    int16_t dx, dy;
    bool result;
    std::vector<uint8_t> after;  // the row after the call, from x = 11
  };
  const Case cases[] = {
      {"empty", {Empty}, 1, 0, true, {Empty}},
      {"boulder then empty", {Boulder, Empty}, 1, 0, true, {Empty, Boulder}},
      {"two boulders then wall", {Boulder, Boulder, Normal}, 1, 0, false, {Boulder, Boulder, Normal}},
      {"two boulders then empty", {Boulder, Boulder, Empty}, 1, 0, true, {Empty, Boulder, Boulder}},
      {"slider ew east", {SliderEW, Boulder, Empty}, 1, 0, true, {Empty, SliderEW, Boulder}},
      {"slider ns east", {SliderNS, Empty}, 1, 0, false, {SliderNS, Empty}},
      {"bomb and player", {Bomb, Player, Empty}, 1, 0, true, {Empty, Bomb, Player}},
      {"object blocks", {Boulder, Object, Empty}, 1, 0, false, {Boulder, Object, Empty}},
      {"fake blocks", {Fake}, 1, 0, false, {Fake}},
      {"water blocks", {Boulder, Water}, 1, 0, false, {Boulder, Water}},
      {"gem blocks", {Gem}, 1, 0, false, {Gem}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTestWorld(1);
    LayRow(c.row);
    EXPECT_EQ(PushAhead(1, 10, 5, c.dx, c.dy), c.result);
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(TileAt(1, 11 + static_cast<int>(i), 5).Element, c.after[i]) << "cell " << i;
    }
  }
}

TEST_F(MovementTest, PushedRowKeepsColoursAndLeavesEmpty15) {
  LayRow({Boulder, Boulder, Empty});
  ASSERT_TRUE(PushAhead(1, 10, 5, 1, 0));
  EXPECT_EQ(TileAt(1, 11, 5), (Tile{Empty, 15}));
  EXPECT_EQ(TileAt(1, 12, 5), (Tile{Boulder, 0x30}));
  EXPECT_EQ(TileAt(1, 13, 5), (Tile{Boulder, 0x31}));
}

TEST_F(MovementTest, SlidersOnlyAlongTheirAxis) {
  Put(1, 10, 6, SliderNS);
  Put(1, 10, 4, SliderEW);
  EXPECT_TRUE(PushAhead(1, 10, 7, 0, -1));   // NS pushed north: moves to (10, 5)
  EXPECT_EQ(TileAt(1, 10, 5).Element, SliderNS);
  EXPECT_FALSE(PushAhead(1, 10, 6, 0, -1));  // NS would have to push EW north
  EXPECT_FALSE(PushAhead(1, 9, 5, 1, 0));    // NS pushed east
  EXPECT_TRUE(PushAhead(1, 9, 4, 1, 0));     // EW pushed east
  EXPECT_EQ(TileAt(1, 11, 4).Element, SliderEW);
}

TEST_F(MovementTest, RowAgainstTheEdgeAndWildSteps) {
  Put(1, 59, 5, Boulder);
  Put(1, 60, 5, Boulder);
  EXPECT_FALSE(PushAhead(1, 58, 5, 1, 0));
  // Steps that reach beyond the grid, or no step at all, find nothing to move into.
  Put(1, 30, 5, Boulder);
  EXPECT_FALSE(PushAhead(1, 30, 5, 0, 0));
  EXPECT_FALSE(PushAhead(1, 30, 5, 40, 0));
  EXPECT_FALSE(PushAhead(1, 30, 5, -32768, 32767));
  EXPECT_FALSE(PushAhead(1, 2, 2, -2, 0));  // lands on the border ring
  EXPECT_FALSE(PushAhead(1, 62, 5, -1, 0));  // on the ring itself, facing in
  // A large step inside the area still works: boulder at 30 pushed by 10 to 40.
  EXPECT_TRUE(PushAhead(1, 20, 5, 10, 0));
  EXPECT_EQ(TileAt(1, 40, 5).Element, Boulder);
  EXPECT_FALSE(PushAhead(9, 20, 5, 1, 0));  // no such board
}

TEST_F(MovementTest, MoveTileCarriesTheStatAndUnderTiles) {
  // A lit bomb standing on a Fake wall, pushed east onto an Empty of colour 0x44.
  Stat& bomb = PutStat(1, 5, 10, 10, Bomb, 0x0E);
  bomb.P1 = 6;
  bomb.UnderElement = Fake;
  bomb.UnderColour = 0x0A;
  Put(1, 11, 10, Empty, 0x44);
  MoveTile(1, 10, 10, 1, 0, RedrawBoth);
  EXPECT_EQ(TileAt(1, 10, 10), (Tile{Fake, 0x0A}));
  EXPECT_EQ(TileAt(1, 11, 10), (Tile{Bomb, 0x0E}));
  EXPECT_EQ(bomb.X, 11);
  EXPECT_EQ(bomb.Y, 10);
  EXPECT_EQ(bomb.UnderElement, Empty);
  EXPECT_EQ(bomb.UnderColour, 0x44);
  // The countdown carries on where it was pushed to.
  GameTick(0);
  EXPECT_EQ(bomb.P1, 5);
  // Outside the grid nothing is read or written.
  MoveTile(1, 61, 10, 5, 0, RedrawBoth);
  MoveTile(1, -3, 10, 1, 0, RedrawEntered);
  EXPECT_EQ(TileAt(1, 61, 10).Element, BoardEdge);
}

}  // namespace
}  // namespace kelmo::test
