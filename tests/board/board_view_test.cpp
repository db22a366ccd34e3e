#include <gtest/gtest.h>

#include <array>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "world/elements.h"
#include "world/world.h"

namespace kelmo {
namespace {

class BoardViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gWorld = World{};
    gWorld.BoardCount = 1;
    gWorld.Boards.resize(2);
    gTextScreen.PendingCount = 0;
  }
  Board& board() { return gWorld.Boards[1]; }
  void Put(int x, int y, uint8_t element, uint8_t colour = 0) { board().Tiles[y][x] = {element, colour}; }
  void PutStat(int slot, int x, int y, Stat s = {}) {
    s.Active = true;
    s.X = static_cast<int16_t>(x);
    s.Y = static_cast<int16_t>(y);
    board().Stats[slot] = s;
  }
  Appearance At(int x, int y, bool titleMode = false) {
    return TileAppearance(1, static_cast<int16_t>(x), static_cast<int16_t>(y), titleMode);
  }
};

// Every code whose look depends on the tile alone, as its description in the element
// table says: its character in the tile's colour, its character and attribute whatever the
// tile's colour, or (text) the tile's colour byte as the character in its attribute. A code
// no element has is drawn as its own character in the tile's colour.
TEST_F(BoardViewTest, TileOnlyElementsLookAsTheirDescriptionSays) {
  int checked = 0;
  for (int code = 0; code < 256; ++code) {
    const ElementInfo& e = ElementOf(static_cast<uint8_t>(code));
    if (e.look != Look::TileColour && e.look != Look::Fixed && e.look != Look::Text) continue;
    if (e.name.empty()) {
      EXPECT_EQ(e.character, code) << "code " << code;
    }
    for (const uint8_t colour : {0x00, 0x0E, 0x1F, 0x4E, 0x8C, 0xFF}) {
      Put(20, 10, static_cast<uint8_t>(code), colour);
      const Appearance a = At(20, 10);
      const uint8_t character = e.look == Look::Text ? colour : e.character;
      const uint8_t attribute = e.look == Look::TileColour ? colour : e.attribute;
      EXPECT_EQ(a.character, character) << "code " << code << " colour " << int(colour);
      EXPECT_EQ(a.attribute, attribute) << "code " << code << " colour " << int(colour);
    }
    ++checked;
  }
  EXPECT_GT(checked, 200);  // the named tile-only elements and the unnamed codes
}

TEST_F(BoardViewTest, PlayerIsHiddenOnlyInTitleMode) {
  Put(5, 5, Player, 0x4E);
  EXPECT_EQ(At(5, 5, true).character, 32);
  EXPECT_EQ(At(5, 5, true).attribute, 7);
  EXPECT_EQ(At(5, 5, false).character, 2);
  EXPECT_EQ(At(5, 5, false).attribute, 31);
}

TEST_F(BoardViewTest, StatElementsLookAtTheStatOnTheirCell) {
  Put(3, 3, Bomb, 12);
  EXPECT_EQ(At(3, 3).character, 11);  // no stat
  PutStat(0, 3, 3, {.P1 = 3});
  PutStat(4, 3, 3, {.P1 = 3});
  EXPECT_EQ(At(3, 3).character, 11);  // the first stat found is slot 0, the player's, which never counts
  board().Stats[0].Active = false;
  EXPECT_EQ(At(3, 3).character, 51);
  EXPECT_EQ(At(3, 3).attribute, 12);
  board().Stats[4].P1 = 0;
  EXPECT_EQ(At(3, 3).character, 11);
  board().Stats[4].P1 = 200;  // a countdown from a file beyond the digits
  EXPECT_EQ(At(3, 3).character, 11);

  Put(7, 7, Object, 14);
  EXPECT_EQ(At(7, 7).character, 1);
  PutStat(5, 7, 7, {.P1 = 2});
  EXPECT_EQ(At(7, 7).character, 2);
  EXPECT_EQ(At(7, 7).attribute, 14);
}

TEST_F(BoardViewTest, PusherPointsAlongItsStep) {
  Put(9, 9, Pusher, 13);
  EXPECT_EQ(At(9, 9).character, 16);  // no stat
  struct {
    int16_t dx, dy;
    // The horizontal step decides first: (-1, 1) points left like (-1, 0). Without one, a downward
    // step gives 31 and everything else 30, so a pusher that stands still looks like one going up.
    uint8_t character;
  } steps[] = {{1, 0, 16}, {-1, 0, 17}, {0, 1, 31}, {0, -1, 30}, {-1, 1, 17}, {0, 0, 30}};
  for (auto s : steps) {
    // The same slot is overwritten each time, so the cell has one stat, with the step under test.
    PutStat(2, 9, 9, {.StepX = s.dx, .StepY = s.dy});
    EXPECT_EQ(At(9, 9).character, s.character) << s.dx << "," << s.dy;
    EXPECT_EQ(At(9, 9).attribute, 13);
  }
}

// The character depends on which of the four neighbours are lines too. The one at (10, 5) joins
// right and down, and the wall to its left does not count. The other two each join back to it, one
// to the left and one upwards. A line without line neighbours shows 46, one with all four 206.
TEST_F(BoardViewTest, LinesJoinTheirLineNeighboursOnly) {
  Put(10, 5, Line, 7);
  Put(11, 5, Line, 7);
  Put(10, 6, Line, 7);
  Put(9, 5, Normal, 7);
  EXPECT_EQ(At(10, 5).character, 201);
  EXPECT_EQ(At(11, 5).character, 181);
  EXPECT_EQ(At(10, 6).character, 208);
  EXPECT_EQ(At(10, 6).attribute, 7);

  Put(30, 12, Line, 7);
  EXPECT_EQ(At(30, 12).character, 46);
  Put(29, 12, Line, 7);
  Put(31, 12, Line, 7);
  Put(30, 11, Line, 7);
  Put(30, 13, Line, 7);
  EXPECT_EQ(At(30, 12).character, 206);

  // The border ring holds board edges, which are not lines.
  Put(0, 20, BoardEdge, 0);
  Put(1, 20, Line, 7);
  Put(2, 20, Line, 7);
  EXPECT_EQ(At(1, 20).character, 198);
  // In opposite corners of the playing area two neighbours of each line are ring cells, which must
  // not join.
  Put(1, 1, Line, 7);
  Put(60, 25, Line, 7);
  EXPECT_EQ(At(1, 1).character, 46);
  EXPECT_EQ(At(60, 25).character, 46);
}

TEST_F(BoardViewTest, CellsOutsideTheWorldDrawBlank) {
  Put(61, 26, Gem, 9);
  EXPECT_EQ(At(61, 26).character, 4);  // the border ring is part of the grid
  // The grid has columns 0 to 61 and rows 0 to 26, so 62 and 27 are the first values outside.
  // Boards 0 and 2 lie on either side of the only valid number. All of them give the look of an
  // empty cell.
  for (auto [b, x, y] : {std::array<int, 3>{0, 5, 5}, {2, 5, 5}, {1, -1, 5}, {1, 62, 5}, {1, 5, 27}}) {
    const Appearance a = TileAppearance(static_cast<int16_t>(b), static_cast<int16_t>(x),
                                        static_cast<int16_t>(y), 0);
    EXPECT_EQ(a.character, 32);
    EXPECT_EQ(a.attribute, 15);
  }
}

// Drawing goes only to the playing area: column 61 is the sidebar's, and the other border
// cells are off the board picture.
TEST_F(BoardViewTest, DrawingCoversThePlayingAreaColumnByColumnAndNeverTheBorder) {
  for (auto [x, y] : {std::array<int, 2>{0, 5}, {61, 5}, {61, 26}, {5, 0}, {5, 26}}) {
    Put(x, y, BoardEdge, 0x40);
    DrawTile(1, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
  }
  EXPECT_EQ(gTextScreen.PendingCount, 0);

  Put(20, 10, Gem, 9);
  DrawTile(1, 20, 10, 0);
  ASSERT_EQ(gTextScreen.PendingCount, 1);
  const PendingCell& gem = gTextScreen.PendingCells[0];
  // Widened to int so that the four fields compare at once and a failure prints numbers.
  const std::array<int, 4> drawn = {gem.column, gem.row, gem.character, gem.attribute};
  EXPECT_EQ(drawn, (std::array<int, 4>{20, 10, 4, 9}));

  // Drops the gem drawn above, so that the board's first cell is at index 0.
  gTextScreen.PendingCount = 0;
  DrawBoard(1, 0);
  // 60 columns of 25 rows make 1500 cells. A smaller count must stop the test, or the loop would
  // read entries that were never queued.
  ASSERT_EQ(gTextScreen.PendingCount, 1500);
  int misplaced = 0;
  for (int i = 0; i < 1500; ++i) {
    const PendingCell& c = gTextScreen.PendingCells[i];
    // The rows of one column come before the next column: index 24 is (1, 25), index 25 is (2, 1)
    // and index 1499 is (60, 25).
    if (c.column != 1 + i / 25 || c.row != 1 + i % 25) ++misplaced;
  }
  EXPECT_EQ(misplaced, 0);
}

}  // namespace
}  // namespace kelmo
