/*
 * Checks how a cell's element, colour and stat turn into a character and an attribute, and how
 * drawing queues them for the text screen. The tests write tiles and stats straight into board 1
 * and ask TileAppearance for the look, without running any game tick. The last test goes through
 * DrawTile and DrawBoard and reads the queue in gTextScreen. World and queue are global, so the
 * fixture resets both before each test.
 */
#include <gtest/gtest.h>

#include <array>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "world/world.h"

namespace kelmo {
namespace {

class BoardViewTest : public ::testing::Test {
 protected:
  // Boards are numbered from 1, so one board needs two entries, and entry 0 is not drawn as a
  // board. Setting the count to 0 is enough to empty the queue, as cells beyond it are not looked
  // at.
  void SetUp() override {
    gWorld = World{};
    gWorld.BoardCount = 1;
    gWorld.Boards.resize(2);
    gTextScreen.PendingCount = 0;
  }
  Board& board() { return gWorld.Boards[1]; }
  // Tiles are indexed row first, while the helpers take x before y.
  void Put(int x, int y, uint8_t element, uint8_t colour = 0) { board().Tiles[y][x] = {element, colour}; }
  // Replaces the whole slot and makes it live at the given cell, whatever `s` held for those
  // fields. No tile is written, so the element has to be placed with Put.
  void PutStat(int slot, int x, int y, Stat s = {}) {
    s.Active = -1;
    s.X = static_cast<int16_t>(x);
    s.Y = static_cast<int16_t>(y);
    board().Stats[slot] = s;
  }
  Appearance At(int x, int y, int16_t titleMode = 0) {
    return TileAppearance(1, static_cast<int16_t>(x), static_cast<int16_t>(y), titleMode);
  }
};

struct Case {
  uint8_t element;
  uint8_t colour;
  uint8_t character;
  uint8_t attribute;
};

// Every element code whose look depends on the tile alone, plus unknown codes.
constexpr Case kTileOnly[] = {
    {Empty, 0x4E, 32, 15},        {BoardEdge, 0x12, 32, 0x12},  {MessageTimer, 0x34, 32, 0x34},
    {Ammo, 3, 132, 3},            {Torch, 6, 190, 6},           {Gem, 13, 4, 13},
    {Key, 9, 12, 9},              {Door, 0x1F, 10, 0x1F},       {Scroll, 0x4E, 232, 15},
    {Passage, 0x7F, 45, 0x7F},    {Duplicator, 15, 79, 15},     {Energizer, 5, 127, 5},
    {Bullet, 15, 248, 15},        {Water, 0x9F, 176, 0x9F},     {Forest, 0x20, 178, 0x20},
    {Solid, 14, 219, 14},         {Normal, 14, 178, 14},        {Breakable, 10, 177, 10},
    {Boulder, 7, 254, 7},         {SliderNS, 7, 18, 7},         {SliderEW, 7, 29, 7},
    {Fake, 14, 178, 14},          {Invisible, 14, 32, 14},      {BlinkWall, 0x4E, 206, 7},
    {Transporter, 11, 41, 11},    {Ricochet, 10, 42, 10},       {BlinkRayH, 12, 205, 12},
    {Bear, 6, 153, 6},            {Ruffian, 13, 5, 13},         {Slime, 2, 42, 2},
    {Shark, 7, 94, 7},            {Lion, 12, 234, 12},          {Tiger, 11, 227, 11},
    {BlinkRayV, 12, 186, 12},     {CentipedeHead, 9, 233, 9},   {CentipedeSegment, 9, 79, 9},
    {TextBlue, 65, 65, 31},       {TextGreen, 66, 66, 47},      {TextCyan, 0, 0, 63},
    {TextRed, 65, 65, 79},        {TextPurple, 255, 255, 95},   {TextYellow, 32, 32, 111},
    {TextWhite, 200, 200, 15},    {Monitor, 9, 3, 9},           {15, 14, 15, 14},
    {16, 1, 16, 1},               {17, 1, 17, 1},               {39, 4, 39, 4},
    {46, 4, 46, 4},               {54, 0x8C, 54, 0x8C},         {255, 1, 255, 1},
};

// Three kinds of rows are mixed in the table. Empty ignores its stored 0x4E and shows attribute
// 15. Text elements use the colour byte as the character, so TextBlue with 65 gives character 65
// on attribute 31. An unknown code such as 54 shows itself as the character and keeps its colour.
TEST_F(BoardViewTest, TileOnlyElements) {
  for (const Case& c : kTileOnly) {
    Put(20, 10, c.element, c.colour);
    const Appearance a = At(20, 10);
    // The cast prints the element as a number; a uint8_t would be printed as a character.
    EXPECT_EQ(a.character, c.character) << "element " << int(c.element);
    EXPECT_EQ(a.attribute, c.attribute) << "element " << int(c.element);
  }
}

// Only mode -1 hides the player, as character 32 with attribute 7. In modes 0 and 1 the attribute
// is 31, whatever colour the tile holds.
TEST_F(BoardViewTest, PlayerIsHiddenOnlyInTitleMode) {
  Put(5, 5, Player, 0x4E);
  EXPECT_EQ(At(5, 5, -1).character, 32);
  EXPECT_EQ(At(5, 5, -1).attribute, 7);
  for (int16_t mode : {0, 1}) {
    EXPECT_EQ(At(5, 5, mode).character, 2);
    EXPECT_EQ(At(5, 5, mode).attribute, 31);
  }
}

TEST_F(BoardViewTest, StatElementsLookAtTheStatOnTheirCell) {
  Put(3, 3, Bomb, 12);
  EXPECT_EQ(At(3, 3).character, 11);  // no stat
  PutStat(0, 3, 3, {.P1 = 3});
  PutStat(4, 3, 3, {.P1 = 3});
  EXPECT_EQ(At(3, 3).character, 11);  // the first stat found is slot 0, the player's, which never counts
  // With slot 0 no longer live the search reaches slot 4, whose countdown of 3 shows as the digit:
  // 48 + 3 = 51.
  board().Stats[0].Active = 0;
  EXPECT_EQ(At(3, 3).character, 51);
  EXPECT_EQ(At(3, 3).attribute, 12);
  // A countdown of 0 gives the same look as a bomb without a stat.
  board().Stats[4].P1 = 0;
  EXPECT_EQ(At(3, 3).character, 11);
  board().Stats[4].P1 = 200;  // a countdown from a file beyond the digits
  EXPECT_EQ(At(3, 3).character, 11);

  // An object takes its character from its stat's P1, here 2, and shows 1 when it has no stat.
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
