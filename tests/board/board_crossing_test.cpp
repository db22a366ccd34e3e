/*
 * Walks the player off an edge of board 1 and checks where board 2 takes over. A test builds a
 * two-board world, names an exit, puts the player beside the edge, holds an arrow key and runs one
 * tick, then compares both boards. The world and the held keys are global and no fixture resets
 * them, so every case begins with MakeTestWorld, and Hold comes before GameTick.
 */
#include "input/input.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

// The two cells lie on opposite sides of the board and share the other coordinate: leaving east
// from (60, 12) enters at (1, 12), leaving south from (17, 25) enters at (17, 1).
struct Edge {
  const char* name;
  uint8_t key;
  int fromX, fromY;   // the player's cell next to the edge on board 1
  int entryX, entryY; // the entry cell on board 2
};

const Edge kEdges[] = {
    {"east", KeyRight, 60, 12, 1, 12},
    {"west", KeyLeft, 1, 12, 60, 12},
    {"south", KeyDown, 17, 25, 17, 1},
    {"north", KeyUp, 17, 1, 17, 25},
};

// The exit is a plain 16-bit number and is stored unchecked, so tests can also name boards that do
// not exist. Any key but right, left and down sets the north exit.
void SetExit(const Edge& edge, int16_t exit) {
  BoardInfo& info = BoardAt(1).Info;
  switch (edge.key) {
    case KeyRight: info.ExitEast = exit; break;
    case KeyLeft: info.ExitWest = exit; break;
    case KeyDown: info.ExitSouth = exit; break;
    default: info.ExitNorth = exit; break;
  }
}

TEST(BoardCrossing, EveryEdgeOntoEachEntryCell) {
  struct Entry {
    const char* name;
    uint8_t element, colour;
    bool crosses;
    Tile under;
  };
  // The last column is what must lie under the player after the crossing. Forest is cleared to
  // Empty but leaves its colour 0x20, while a fake wall stays whole.
  const Entry entries[] = {
      {"empty", Empty, 0x05, true, {Empty, 0x05}},
      {"forest", Forest, 0x20, true, {Empty, 0x20}},
      {"fake", Fake, 0x0E, true, {Fake, 0x0E}},
      {"blocked", Normal, 0x0E, false, {}},
  };
  for (const Edge& edge : kEdges) {
    for (const Entry& entry : entries) {
      SCOPED_TRACE(std::string(edge.name) + " onto " + entry.name);
      MakeTestWorld(2);
      SetExit(edge, 2);
      PlacePlayer(1, edge.fromX, edge.fromY);
      Put(2, edge.entryX, edge.entryY, entry.element, entry.colour);
      // A colour to recognise later: when board 2's player leaves its old cell, that cell must
      // come back as Empty with 0x66.
      BoardAt(2).Stats[0].UnderColour = 0x66;
      Hold({edge.key});
      GameTick(0);
      const Stat& there = BoardAt(2).Stats[0];
      // The board left keeps its player by the edge in any case.
      EXPECT_EQ(BoardAt(1).Stats[0].X, edge.fromX);
      EXPECT_EQ(TileAt(1, edge.fromX, edge.fromY).Element, Player);
      if (entry.crosses) {
        EXPECT_EQ(gWorld.CurrentBoard, 2);
        EXPECT_EQ(there.X, edge.entryX);
        EXPECT_EQ(there.Y, edge.entryY);
        EXPECT_EQ(there.UnderElement, entry.under.Element);
        EXPECT_EQ(there.UnderColour, entry.under.Colour);
        EXPECT_EQ(TileAt(2, edge.entryX, edge.entryY), (Tile{Player, 31}));
        EXPECT_EQ(TileAt(2, kPlayerX, kPlayerY), (Tile{Empty, 0x66}));
      } else {
        EXPECT_EQ(gWorld.CurrentBoard, 1);
        // A blocked entry cell leaves everything on board 2 in place, and the current board does
        // not change.
        EXPECT_EQ(there.X, kPlayerX);
        EXPECT_EQ(TileAt(2, edge.entryX, edge.entryY).Element, entry.element);
      }
    }
  }
}

// Board 2's player already stands on the entry cell (1, 12). The board is switched but no move is
// made: a move would replace the 0x66 under the player with the colour of the cell entered.
TEST(BoardCrossing, OntoTheOtherBoardsPlayerOnlySwitches) {
  MakeTestWorld(2);
  SetExit(kEdges[0], 2);
  PlacePlayer(1, 60, 12);
  PlacePlayer(2, 1, 12);
  BoardAt(2).Stats[0].UnderColour = 0x66;
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(gWorld.CurrentBoard, 2);
  EXPECT_EQ(BoardAt(2).Stats[0].UnderColour, 0x66);
  EXPECT_EQ(TileAt(2, 1, 12).Element, Player);
}

TEST(BoardCrossing, ExitsNamingNoBoardAreNoExit) {
  // The world has boards 1 and 2, so 3 is the first number past the end, and 32767 is the largest
  // the field can hold.
  for (const int16_t exit : {0, -1, 3, 32767}) {
    MakeTestWorld(2);
    SetExit(kEdges[0], exit);
    PlacePlayer(1, 60, 12);
    Hold({KeyRight});
    GameTick(0);
    EXPECT_EQ(gWorld.CurrentBoard, 1) << exit;
    EXPECT_EQ(BoardAt(1).Stats[0].X, 60);
  }
}

TEST(BoardCrossing, ABrokenBorderRingStillLeadsOff) {
  // Whatever a ring cell holds, the player never steps or shoots into the ring.
  MakeTestWorld(2);
  PlacePlayer(1, 60, 12);
  Put(1, 61, 12, Empty);
  // With ammo in hand a shot would be possible, so a count still at 5 proves that none was fired
  // into the emptied ring cell.
  gWorld.Ammo = 5;
  Hold({KeyRightShift, KeyRight});
  GameTick(0);
  EXPECT_EQ(gWorld.Ammo, 5);
  EXPECT_EQ(TileAt(1, 61, 12).Element, Empty);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(BoardAt(1).Stats[0].X, 60);  // no exit east
  // Right is still held from before. The exit is the only thing that changes between this tick and
  // the last, so it alone causes the crossing.
  SetExit(kEdges[0], 2);
  GameTick(0);
  EXPECT_EQ(gWorld.CurrentBoard, 2);
  EXPECT_EQ(BoardAt(2).Stats[0].X, 1);
}

TEST(BoardCrossing, PlayerOutsideTheAreaMovesInSafely) {
  // Board 2's player stat stands off the grid: nothing is restored there, it is simply placed.
  MakeTestWorld(2);
  SetExit(kEdges[0], 2);
  PlacePlayer(1, 60, 12);
  // Takes away the player's tile, as its stat is about to be moved elsewhere and would no longer
  // account for it.
  Put(2, kPlayerX, kPlayerY, Empty);
  BoardAt(2).Stats[0].X = 500;
  BoardAt(2).Stats[0].Y = -40;
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(gWorld.CurrentBoard, 2);
  EXPECT_EQ(BoardAt(2).Stats[0].X, 1);
  EXPECT_EQ(TileAt(2, 1, 12).Element, Player);
}

TEST(BoardCrossing, TheSlotWalkGoesOnOnTheNewBoard) {
  MakeTestWorld(2);
  SetExit(kEdges[0], 2);
  PlacePlayer(1, 60, 12);
  // Both boards have a pusher in slot 1. The player in slot 0 crosses first, so the walk reaches
  // slot 1 with board 2 current: `go` moves from 10 to 11, and `stay` does not even count a cycle.
  Stat& stay = PutStat(1, 1, 10, 5, Pusher);
  stay.StepX = 1;
  Stat& go = PutStat(2, 1, 10, 5, Pusher);
  go.StepX = 1;
  // Board 2's player stat in slot 0 is not stepped again in the same walk.
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(gWorld.CurrentBoard, 2);
  EXPECT_EQ(stay.X, 10);
  EXPECT_EQ(stay.CycleCounter, 0);
  EXPECT_EQ(go.X, 11);
  // A second step with Right still held would have put the player at 2.
  EXPECT_EQ(BoardAt(2).Stats[0].X, 1);
}

}  // namespace
}  // namespace kelmo::test
