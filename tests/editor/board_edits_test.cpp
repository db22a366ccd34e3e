// Board changes keep every board one the player loads: stats follow their elements, the
// player is moved and never overwritten, and the stat limit is a refusal that changes
// nothing.
#include "editor/board_edits.h"

#include <gtest/gtest.h>

#include "world/world_layout.h"

namespace kelmo::editor {
namespace {

const Brush kLion{Lion, 0x0C, 0};
const Brush kSolid{Solid, 0x0E, 0};

int StatCount(const BoardRecord& b) { return static_cast<int>(b.Stats.size()); }

WorldRecord WorldOf(const BoardRecord& b) {
  WorldRecord w = NewWorld();
  w.Boards = {b};
  return w;
}

// A board with stats up to the limit: lions along the top rows.
BoardRecord FullBoard() {
  BoardRecord b = NewBoard("full");
  for (int i = 0; StatCount(b) < layout::kMaxStats; ++i) EXPECT_EQ(Plot(b, 1 + i % 60, 1 + i / 60, kLion), "");
  return b;
}

TEST(BoardEdits, StatsFollowTheElementsPlottedAndErased) {
  BoardRecord b = NewBoard("t");
  ASSERT_EQ(StatCount(b), 1);  // the player
  EXPECT_EQ(Plot(b, 5, 5, kLion), "");
  EXPECT_EQ(Plot(b, 6, 5, Brush{Object, 0x0F, 'X'}), "");
  ASSERT_EQ(StatCount(b), 3);
  EXPECT_EQ(b.Stats[1].X, 5);
  EXPECT_EQ(b.Stats[2].P1, 'X');  // an object shows the brush's character
  EXPECT_EQ(Plot(b, 5, 5, kSolid), "");  // the lion's stat goes with the lion
  ASSERT_EQ(StatCount(b), 2);
  EXPECT_EQ(b.Stats[1].X, 6);
  EXPECT_EQ(Erase(b, 6, 5), "");
  EXPECT_EQ(StatCount(b), 1);
  EXPECT_EQ(b.At(6, 5), (Tile{Empty, 0}));
  EXPECT_EQ(LoadIntoEngine(WorldOf(b)), "");
}

TEST(BoardEdits, ThePlayerMovesAndItsCellIsKept) {
  BoardRecord b = NewBoard("t");
  const int px = b.Stats[0].X, py = b.Stats[0].Y;
  EXPECT_NE(Plot(b, px, py, kSolid), "");
  EXPECT_NE(Erase(b, px, py), "");
  EXPECT_NE(FloodFill(b, px, py, kSolid), "");
  EXPECT_EQ(b.At(px, py).Element, Player);
  EXPECT_EQ(Plot(b, 3, 4, Brush{Player, 0x1F, 0}), "");
  EXPECT_EQ(b.At(px, py).Element, Empty);
  EXPECT_EQ(b.At(3, 4).Element, Player);
  EXPECT_EQ(StatCount(b), 1);
  EXPECT_EQ(b.Stats[0].X, 3);
  EXPECT_EQ(b.Stats[0].Y, 4);
}

// Taking a stat away renumbers the links and shared programs of those after it.
TEST(BoardEdits, RemovingAStatMendsTheStatsThatNameOthers) {
  BoardRecord b = NewBoard("t");
  for (int x = 1; x <= 4; ++x) Plot(b, x, 1, Brush{Object, 0x0F, 'o'});
  b.Stats[2].Program = "@a\n";
  b.Stats[2].Length = 3;
  b.Stats[3].Length = -2;  // shares slot 2's program
  b.Stats[4].Length = -4;  // shares its own slot's; moves down with it
  b.Stats[4].LinkA = 3;
  b.Stats[3].LinkB = 1;
  RemoveStat(b, 1);
  ASSERT_EQ(StatCount(b), 4);
  EXPECT_EQ(b.Stats[2].Length, -1);
  EXPECT_EQ(b.Stats[3].Length, -3);
  EXPECT_EQ(b.Stats[3].LinkA, 2);
  EXPECT_EQ(b.Stats[2].LinkB, -1);  // named the stat that went
  RemoveStat(b, 1);                 // the program shared goes: its sharer has none
  EXPECT_EQ(b.Stats[1].Length, 0);
}

TEST(BoardEdits, TheStatLimitRefusesAndChangesNothing) {
  const BoardRecord full = FullBoard();
  Clip clip;
  {
    BoardRecord source = NewBoard("s");
    Plot(source, 2, 2, kLion);
    clip = CopyArea(source, {1, 1, 3, 3});
  }
  struct Case {
    const char* what;
    EditRefusal (*edit)(BoardRecord&, const Clip&);
  };
  const Case cases[] = {
      {"plot", [](BoardRecord& b, const Clip&) { return Plot(b, 10, 20, kLion); }},
      {"fill", [](BoardRecord& b, const Clip&) { return FloodFill(b, 10, 20, kLion); }},
      {"paste", [](BoardRecord& b, const Clip& c) { return Paste(b, 10, 20, c); }},
  };
  for (const Case& c : cases) {
    BoardRecord b = full;
    EXPECT_NE(c.edit(b, clip), "") << c.what;
    EXPECT_EQ(worldtools::WriteWorldFile(WorldOf(b)), worldtools::WriteWorldFile(WorldOf(full))) << c.what;
  }
  BoardRecord b = full;
  EXPECT_EQ(Plot(b, 1, 1, kLion), "");  // replacing a lion frees its slot first
}

TEST(BoardEdits, FloodFillTakesTheJoinedCellsOfOneElementAndColour) {
  BoardRecord b = NewBoard("t");
  for (int y = 1; y <= 25; ++y) Plot(b, 20, y, kSolid);        // a wall across the board
  Plot(b, 5, 5, Brush{Solid, 0x0C, 0});                          // another colour inside
  EXPECT_EQ(FloodFill(b, 1, 1, Brush{Water, 0x0B, 0}), "");
  EXPECT_EQ(b.At(19, 25).Element, Water);
  EXPECT_EQ(b.At(1, 25).Element, Water);
  EXPECT_EQ(b.At(5, 5).Element, Solid);  // not the same tile
  EXPECT_EQ(b.At(21, 1).Element, Empty);  // beyond the wall
  EXPECT_EQ(b.At(20, 1).Element, Solid);
  EXPECT_NE(FloodFill(b, 21, 1, kLion), "");  // 999 lions would need as many stats
  EXPECT_EQ(b.At(21, 1).Element, Empty);
  EXPECT_EQ(FloodFill(b, 21, 1, Brush{Gem, 0x0A, 0}), "");  // round the player, whose cell stays
  EXPECT_EQ(b.At(60, 25).Element, Gem);
  EXPECT_EQ(b.At(b.Stats[0].X, b.Stats[0].Y).Element, Player);
}

TEST(BoardEdits, PasteCutsAtTheEdgeAndNeverCopiesThePlayer) {
  BoardRecord from = NewBoard("a");
  Plot(from, 1, 1, Brush{Object, 0x0F, 'Q'});
  from.Stats.back().Program = "@q\n";
  from.Stats.back().Length = 3;
  Plot(from, 2, 1, kSolid);
  Plot(from, 2, 2, Brush{Player, 0x1F, 0});
  const Clip clip = CopyArea(from, {1, 1, 2, 2});
  BoardRecord to = NewBoard("b");
  EXPECT_EQ(Paste(to, 59, 25, clip), "");
  EXPECT_EQ(to.At(59, 25).Element, Object);
  EXPECT_EQ(to.At(60, 25).Element, Solid);
  ASSERT_EQ(StatCount(to), 2);
  EXPECT_EQ(to.Stats[1].X, 59);
  EXPECT_EQ(to.Stats[1].Program, "@q\n");
  EXPECT_EQ(Paste(to, 1, 1, clip), "");
  EXPECT_EQ(to.At(2, 2).Element, Empty);  // the player's cell came over empty
  EXPECT_EQ(LoadIntoEngine(WorldOf(to)), "");
}

TEST(BoardEdits, TextTakesTheBrushColoursTextElement) {
  BoardRecord b = NewBoard("t");
  EXPECT_EQ(PlaceText(b, 1, 1, 'H', Brush{Solid, 0x0C, 0}), "");  // light red: the red text
  EXPECT_EQ(b.At(1, 1), (Tile{TextRed, 'H'}));
  EXPECT_EQ(PlaceText(b, 2, 1, 'i', Brush{Solid, 0x0F, 0}), "");  // white
  EXPECT_EQ(b.At(2, 1), (Tile{TextWhite, 'i'}));
  EXPECT_EQ(BrushAt(b, 1, 1).character, 'H');
}

}  // namespace
}  // namespace kelmo::editor
