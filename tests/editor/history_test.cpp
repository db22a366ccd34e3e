// Undo and redo: random sequences of every kind of change give back the original bytes
// when all is undone and the final ones when all is redone; the memory bound drops the
// oldest steps and says so.
#include "editor/history.h"

#include <gtest/gtest.h>

#include <random>

#include "editor/board_edits.h"

namespace kelmo::editor {
namespace {

// Worlds are compared by their saved form, so a difference in anything the file writer puts out
// shows up without a field-by-field check.
std::vector<uint8_t> Bytes(const WorldRecord& w) { return worldtools::WriteWorldFile(w); }

const uint8_t kBrushElements[] = {Solid, Water, Lion, Object, Gem, Bomb, Player, Empty, TextBlue};

// One random change as the editor makes it: noted, made, ended (or cancelled when refused).
void RandomChange(std::mt19937& random, History& history, WorldRecord& world, Clip& clip) {
  // Gives 0 to n - 1, and n must not be 0. The board list keeps to that: it starts with at least
  // two boards, and case 6 erases only when there are four or more.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int board = pick(static_cast<int>(world.Boards.size()));
  const int x = 1 + pick(60), y = 1 + pick(25);
  const Brush brush{kBrushElements[pick(std::size(kBrushElements))], static_cast<uint8_t>(pick(256)),
                    static_cast<uint8_t>(pick(256))};
  BeginChange(history, "change", {board, x, y});
  EditRefusal refusal;
  switch (pick(8)) {
    case 0:
    // The history is told before the board is touched; afterwards the old content could no longer
    // be noted.
    case 1: WillChangeBoard(history, world, board); refusal = Plot(world.Boards[board], x, y, brush); break;
    case 2: WillChangeBoard(history, world, board); refusal = FloodFill(world.Boards[board], x, y, brush); break;
    case 3: WillChangeBoard(history, world, board); refusal = Erase(world.Boards[board], x, y); break;
    case 4:
      // The far corner is clamped to the 60 by 25 board: x = 58 with a pick of 9 gives 60, not 67.
      clip = CopyArea(world.Boards[board], {x, y, std::min(60, x + pick(10)), std::min(25, y + pick(5))});
      // The paste lands on the next board, wrapping from the last to 0, so that one must be noted
      // and not the source of the copy.
      WillChangeBoard(history, world, (board + 1) % static_cast<int>(world.Boards.size()));
      refusal = Paste(world.Boards[(board + 1) % world.Boards.size()], 1 + pick(60), 1 + pick(25), clip);
      break;
    case 5:
      WillChangeHeader(history, world);
      world.Ammo = static_cast<int16_t>(pick(1000));
      world.StartBoard = static_cast<int16_t>(board);
      break;
    case 6:
      // The list of boards itself grows or shrinks here, so noting a single board would not be
      // enough.
      WillChangeWorld(history, world);
      if (world.Boards.size() < 4) world.Boards.push_back(NewBoard("added"));
      else world.Boards.erase(world.Boards.begin() + board);
      break;
    default:  // a stroke: several plots as one step
      for (int i = 0; i < 5; ++i) {
        // Noted again before each plot, although the step is already open; the five together must
        // still undo as one. A refused plot is ignored, so the step is ended either way.
        WillChangeBoard(history, world, board);
        Plot(world.Boards[board], 1 + pick(60), 1 + pick(25), brush);
      }
      break;
  }
  // Cases that never set the refusal leave it empty and so end their step.
  if (refusal.empty()) EndChange(history);
  else CancelChange(history, world);
}

TEST(History, UndoingEverythingGivesTheOriginalBytesAndRedoingTheFinalOnes) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    WorldRecord world = NewWorld();
    world.Boards.push_back(NewBoard("second"));
    const std::vector<uint8_t> original = Bytes(world);
    History history;
    Clip clip;
    for (int i = 0; i < 60; ++i) RandomChange(random, history, world, clip);
    const std::vector<uint8_t> final = Bytes(world);
    StepPlace place;
    std::string what;
    while (Undo(history, world, place, what)) {
    }
    ASSERT_EQ(Bytes(world), original) << "seed " << seed;
    // MarkSaved was never called, so the starting state counts as the saved one.
    EXPECT_TRUE(AtSaved(history));
    while (Redo(history, world, place, what)) {
    }
    ASSERT_EQ(Bytes(world), final) << "seed " << seed;
  }
}

TEST(History, TheMemoryBoundDropsTheOldestStepsAndSaysSo) {
  WorldRecord world = NewWorld();
  History history;
  history.limit = 20 * BoardMemory(world.Boards[0]);
  for (int i = 0; i < 100; ++i) {
    BeginChange(history, "plot", {0, 1, 1});
    WillChangeBoard(history, world, 0);
    // Runs along row 1, then row 2: i = 59 plots (60, 1) and i = 60 plots (1, 2), so each step
    // changes a fresh square.
    Plot(world.Boards[0], 1 + i % 60, 1 + i / 60, Brush{Solid, 0x0E, 0});
    EndChange(history);
  }
  EXPECT_TRUE(history.cut);
  EXPECT_LE(history.bytes, history.limit);
  // A step holds about one board, so some 20 fit the limit; the range allows for what a step costs
  // besides.
  EXPECT_LT(history.undo.size(), 30u);
  EXPECT_GT(history.undo.size(), 10u);
  EXPECT_FALSE(AtSaved(history));
  StepPlace place;
  std::string what;
  while (Undo(history, world, place, what)) {
  }
  EXPECT_EQ(world.Boards[0].At(1, 1).Element, Solid);  // beyond the history kept
  // The saved state lies before the dropped steps, so undoing can no longer reach it.
  EXPECT_FALSE(AtSaved(history));
}

TEST(History, ASaveMarksThePlaceWithoutClearingTheHistory) {
  WorldRecord world = NewWorld();
  History history;
  auto plot = [&](int x) {
    BeginChange(history, "plot", {0, x, 1});
    WillChangeBoard(history, world, 0);
    Plot(world.Boards[0], x, 1, Brush{Solid, 0x0E, 0});
    EndChange(history);
  };
  plot(1);
  MarkSaved(history);
  EXPECT_TRUE(AtSaved(history));
  plot(2);
  EXPECT_FALSE(AtSaved(history));
  StepPlace place;
  std::string what;
  ASSERT_TRUE(Undo(history, world, place, what));
  EXPECT_TRUE(AtSaved(history));
  EXPECT_EQ(place.x, 2);
  // Stepping back past the mark works, and the world is then older than the save.
  ASSERT_TRUE(Undo(history, world, place, what));
  EXPECT_FALSE(AtSaved(history));
}

}  // namespace
}  // namespace kelmo::editor
