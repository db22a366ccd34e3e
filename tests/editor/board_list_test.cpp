// Every board number in the world follows the board it named when boards are moved,
// copied or deleted.
#include "editor/board_list.h"

#include <gtest/gtest.h>

namespace kelmo::editor {
namespace {

// Boards 0..3; board k's exits: north names k + 1 (the last none), south 1; a passage on
// board 0 leads to board 2; the world starts on board 3.
WorldRecord FourBoards() {
  WorldRecord w = NewWorld();
  for (int k = 1; k < 4; ++k) AddBoard(w, "b" + std::to_string(k));
  for (int k = 0; k < 4; ++k) {
    w.Boards[k].ExitNorth = static_cast<uint8_t>(k < 3 ? k + 1 : 0);
    w.Boards[k].ExitSouth = 1;
  }
  Plot(w.Boards[0], 1, 1, Brush{Passage, 0x0F, 0});
  w.Boards[0].Stats.back().P3 = 2;
  w.StartBoard = 3;
  return w;
}

std::vector<std::string> Titles(const WorldRecord& w) {
  std::vector<std::string> t;
  for (const BoardRecord& b : w.Boards) t.push_back(b.Title);
  return t;
}

TEST(BoardList, NumbersFollowTheBoardsTheyNamed) {
  {
    WorldRecord w = FourBoards();
    ASSERT_EQ(MoveBoard(w, 1, 3), "");
    EXPECT_EQ(Titles(w), (std::vector<std::string>{"Title screen", "b2", "b3", "b1"}));
    EXPECT_EQ(w.Boards[0].ExitNorth, 3);  // named b1
    EXPECT_EQ(w.Boards[3].ExitNorth, 1);  // b1 named b2
    EXPECT_EQ(w.Boards[2].ExitSouth, 3);
    EXPECT_EQ(w.Boards[0].Stats.back().P3, 1);  // the passage to b2
    EXPECT_EQ(w.StartBoard, 2);
  }
  {
    WorldRecord w = FourBoards();
    ASSERT_EQ(DeleteBoard(w, 2), "");
    EXPECT_EQ(Titles(w), (std::vector<std::string>{"Title screen", "b1", "b3"}));
    EXPECT_EQ(w.Boards[1].ExitNorth, 0);  // named the board deleted
    EXPECT_EQ(w.Boards[2].ExitNorth, 0);
    EXPECT_EQ(w.Boards[0].Stats.back().P3, 0);
    EXPECT_EQ(w.StartBoard, 2);
  }
  {
    WorldRecord w = FourBoards();
    ASSERT_EQ(CopyBoard(w, 1), "");
    EXPECT_EQ(Titles(w), (std::vector<std::string>{"Title screen", "b1", "b1 copy", "b2", "b3"}));
    EXPECT_EQ(w.Boards[1].ExitNorth, 3);  // b2, now 3
    EXPECT_EQ(w.Boards[2].ExitNorth, 3);  // the copy names it too
    EXPECT_EQ(w.StartBoard, 4);
    EXPECT_EQ(LoadIntoEngine(w), "");
  }
  WorldRecord w = FourBoards();
  EXPECT_NE(DeleteBoard(w, 0), "");
  EXPECT_NE(MoveBoard(w, 2, 0), "");
  while (AddBoard(w, "more").empty()) {
  }
  EXPECT_EQ(w.Boards.size(), 256u);
  EXPECT_NE(CopyBoard(w, 1), "");
}

}  // namespace
}  // namespace kelmo::editor
