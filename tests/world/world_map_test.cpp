// The world map: boards laid out by their exits, drawn as the player draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/world/world_map.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

using namespace worldtools;

// The start board 1 leads west to 6, east to 2 and south to 3; 3 leads east to 4, and 2
// south to 5, whose cell 4 already took, so 5 goes one further. Board 0 no exit reaches.
const std::string kExits = R"(
  startboard 1
  board 0 "Title"
  board 1 "Start"
  exits west 6 east 2 south 3
  board 2
  exits south 5
  board 3
  exits east 4
  board 4
  board 5
  board 6
)";

TEST(WorldMap, BoardsLieWhereTheirExitsLead) {
  ASSERT_EQ(LoadWorldSource(kExits), 0);
  const std::vector<MapCell> cells = LayOutBoards();
  const int expected[7][2] = {{0, 3}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 0}};
  ASSERT_EQ(cells.size(), 7u);
  for (int b = 0; b < 7; ++b) {
    EXPECT_EQ(cells[b].column, expected[b][0]) << "board " << b;
    EXPECT_EQ(cells[b].row, expected[b][1]) << "board " << b;
  }
}

// Each board is the player's picture of it, under a label row with its number and title.
TEST(WorldMap, EachBoardIsDrawnAsThePlayerDrawsIt) {
  ASSERT_EQ(LoadWorldSource(R"(
    legend # solid yellow
    legend L lion lightred
    board 0 "Den"
    |#L
    stat L cycle 2
  )"), 0);
  Surface map;
  std::string error;
  ASSERT_TRUE(DrawWorldMap({"Den"}, KELMO_BUILD_DIR, 1, map, error)) << error;
  const int gap = 16, label = 14;
  EXPECT_EQ(map.width, gap + 480 + gap);
  EXPECT_EQ(map.height, gap + label + 350 + gap);
  const uint32_t yellow = 0xFFFF40, blue = 0x000080;
  EXPECT_EQ(map.Pixel(gap + 3, gap + label + 7), yellow);  // the solid wall fills its cell
  EXPECT_EQ(map.Pixel(gap + 479, gap), blue);              // the label row's paper
  bool lionInk = false;  // the lion's glyph in light red somewhere in its cell
  for (int y = 0; y < 14; ++y) {
    for (int x = 8; x < 16; ++x) lionInk = lionInk || map.Pixel(gap + x, gap + label + y) == 0xFF4040;
  }
  EXPECT_TRUE(lionInk);

  ASSERT_TRUE(DrawWorldMap({"Den"}, KELMO_BUILD_DIR, 0.25, map, error)) << error;
  EXPECT_EQ(map.width, 4 + 120 + 4);
  EXPECT_EQ(map.height, 4 + 91 + 4);
  EXPECT_FALSE(DrawWorldMap({}, "/nonexistent", 1, map, error));
  EXPECT_NE(error.find("MODE437.cpi"), std::string::npos) << error;
  EXPECT_FALSE(DrawWorldMap({}, KELMO_BUILD_DIR, 0, map, error));
}

}  // namespace
}  // namespace kelmo
