/*
 * Runs short object programs on the one-board world and checks what each turn leaves behind.
 * AddObject places a program, Tick gives it turns, and the results are read from the object's
 * stat, the tiles, gObject's message lines and the flash message. Program positions count
 * characters from 1, and a program that has ended stands at 0. The world and gObject are shared
 * globals, so a test that tries several programs rebuilds the board between them.
 */
#include <gtest/gtest.h>

#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "object/object_board.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

using RunObjectTest = ObjectBoardTest;

// One turn gathers at most 32 lines, and the program carries on from there at its next turn.
// MessageLines is filled from index 1.
TEST_F(RunObjectTest, FortyTextLinesAreShownOverTwoTurns) {
  std::string program;
  for (int i = 1; i <= 40; ++i) program += "Line " + std::to_string(i) + "\n";
  const int16_t slot = AddObject(10, 10, program);
  Hold(KeyEscape);  // the window closes as soon as it opens

  Tick();
  EXPECT_EQ(gObject.MessageLineCount, 32);
  EXPECT_EQ(gObject.MessageLines[1], "Line 1");
  EXPECT_EQ(gObject.MessageLines[32], "Line 32");
  EXPECT_EQ(Flash(), "");

  Tick();
  EXPECT_EQ(gObject.MessageLineCount, 8);
  EXPECT_EQ(gObject.MessageLines[1], "Line 33");
  EXPECT_EQ(gObject.MessageLines[8], "Line 40");
  EXPECT_EQ(StatIn(slot).ProgramPos, 0);  // ran off its end
}

// The name, the comment, the label and the blank line before any text add no message line, so the
// count stays 1. A single line is flashed unformatted, with its leading $ kept.
TEST_F(RunObjectTest, OneLineIsAFlashMessageAsWritten) {
  AddObject(10, 10, "@Name\n'comment\n:label\n\n$Hello!\n#end\nNever\n");
  Tick();
  EXPECT_EQ(gObject.MessageLineCount, 1);
  EXPECT_EQ(Flash(), "$Hello!");
}

TEST_F(RunObjectTest, TextIsGatheredAcrossOtherStatements) {
  const int16_t slot = AddObject(10, 10, "Bye\n#end\nNever\n");
  Tick();
  EXPECT_EQ(Flash(), "Bye");
  EXPECT_EQ(StatIn(slot).ProgramPos, 0);
}

// A step that cannot be made puts the position back on its slash, so the same step is tried again
// each turn and the text after it is not reached.
TEST_F(RunObjectTest, BlockedStepWaitsOnTheStep) {
  const int16_t slot = AddObject(10, 10, "/n\nNever\n");
  TileAt(10, 9) = Tile{Normal, 0x0E};
  Tick(3);
  EXPECT_EQ(StatIn(slot).X, 10);
  EXPECT_EQ(StatIn(slot).Y, 10);
  EXPECT_EQ(StatIn(slot).ProgramPos, 1);
  EXPECT_EQ(Flash(), "");
}

TEST_F(RunObjectTest, StepsOneSquarePerTurnAndLeavesTheTileBeneath) {
  const int16_t slot = AddObject(10, 10, "/n/N/n\nArrived\n");
  // What the object stands on is kept in its stat. The step must put this tile back at the old
  // square and then record what lay at the new one.
  StatIn(slot).UnderElement = Fake;
  StatIn(slot).UnderColour = 0x0A;
  TileAt(10, 9) = Tile{Boulder, 0x07};  // pushed on ahead of the object

  Tick();
  EXPECT_EQ(StatIn(slot).Y, 9);
  EXPECT_EQ(TileAt(10, 10), (Tile{Fake, 0x0A}));
  EXPECT_EQ(TileAt(10, 9), (Tile{Object, 0x0E}));
  EXPECT_EQ(TileAt(10, 8).Element, Boulder);
  EXPECT_EQ(StatIn(slot).UnderElement, Empty);
  EXPECT_EQ(StatIn(slot).ProgramPos, 3);

  // The steps start at positions 1, 3 and 5 and the CR is at 7, so after three turns the position
  // is 8, on the A of the text.
  Tick(2);
  EXPECT_EQ(StatIn(slot).Y, 7);
  EXPECT_EQ(StatIn(slot).ProgramPos, 8);  // the CR after the last step is passed over
  EXPECT_EQ(Flash(), "");
  Tick();
  EXPECT_EQ(Flash(), "Arrived");
}

TEST_F(RunObjectTest, IdleStepEndsTheTurnAndLeavesItsCr) {
  const int16_t slot = AddObject(10, 10, "/i\nHi\n");
  Tick();
  // The slash and its letter take positions 1 and 2. Position 3 is the CR, which the next turn
  // reads as a blank line before the text.
  EXPECT_EQ(StatIn(slot).ProgramPos, 3);
  EXPECT_EQ(Flash(), "");
  Tick();
  EXPECT_EQ(Flash(), "Hi");
}

TEST_F(RunObjectTest, BadStepLetterMarksTheTopLeftCell) {
  const int16_t slot = AddObject(10, 10, "/x marks\n");
  Tick();
  EXPECT_EQ(CellChar(Drawn(), 1, 1), '/');
  EXPECT_EQ(CellAttr(Drawn(), 1, 1), 31);
  // Only the slash is consumed, so the next turn starts at the x and shows the rest of the line as
  // text.
  EXPECT_EQ(StatIn(slot).ProgramPos, 2);
  EXPECT_EQ(Flash(), "");
  Tick();
  EXPECT_EQ(Flash(), "x marks");
}

TEST_F(RunObjectTest, ProgramsThatDoNotFitTheirTextHaltSafely) {
  struct Case {
    const char* name;
    std::string text;
    int16_t length, pos, index;
    int16_t wantPos;
    const char* wantFlash;
  };
  const Case cases[] = {
      {"halted", "Hi\n", 3, 0, 1, 0, ""},
      {"negative position", "Hi\n", 3, -7, 1, -7, ""},
      {"position past the end", "Hi\n", 3, 9, 1, 0, ""},
      {"length beyond the text", "Hi\n", 30000, 1, 1, 0, "Hi"},
      {"negative length", "Hi\n", -3, 1, 1, 0, ""},
      {"length shorter than the text", "Hi\nThere\n", 3, 1, 1, 0, "Hi"},
      {"index naming no text", "Hi\n", 3, 1, 99, 0, ""},
      {"unclosed last line", "Hi", 2, 1, 1, 0, ""},
      {"unclosed label", "Hi\n:end", 7, 1, 1, 0, "Hi"},
      {"unclosed command word", "#cha", 4, 1, 1, 0, "Unrecognised command: #cha"},
      {"lone hash", "#", 1, 1, 1, 0, "Unrecognised command: #"},
      {"step at the end", "/", 1, 1, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture sets up once per test, so each case rebuilds the world; otherwise a flash
    // message from the case before could satisfy or spoil this one.
    TearDown();
    SetUp();
    const int16_t slot = AddObject(10, 10, "");
    gWorld.ProgramTexts.push_back(Program(c.text));
    // An index of 1 in the table stands for the text just added; another value, such as 99, is
    // stored as it is.
    StatIn(slot).ProgramIndex = c.index == 1 ? static_cast<int16_t>(gWorld.ProgramTexts.size() - 1) : c.index;
    StatIn(slot).ProgramLength = c.length;
    StatIn(slot).ProgramPos = c.pos;
    Tick();
    EXPECT_EQ(StatIn(slot).ProgramPos, c.wantPos);
    EXPECT_EQ(Flash(), c.wantFlash);
  }
}

TEST_F(RunObjectTest, TurnsOfStatementsThatCostNothingEnd) {
  for (const char* program : {"#restart\n", "#nobody:x\n#others:x\n#restart\n"}) {
    SCOPED_TRACE(program);
    TearDown();
    SetUp();
    const int16_t slot = AddObject(10, 10, program);
    Tick(2);  // returns: the turn is cut after a fixed number of statements
    // A position above 0 shows that the program was interrupted and not halted, so it still runs
    // on later turns.
    EXPECT_GT(StatIn(slot).ProgramPos, 0);
  }
}

TEST_F(RunObjectTest, StepObjectMovesTileAndStatTogether) {
  const int16_t slot = AddObject(10, 10, "'idle\n");
  StepObject(kBoard, slot, 1, 0);
  EXPECT_EQ(StatIn(slot).X, 11);
  EXPECT_EQ(TileAt(11, 10).Element, Object);
  EXPECT_EQ(TileAt(10, 10).Element, Empty);
  EXPECT_EQ(CellChar(Drawn(), 11, 10), 2);  // the object's character, drawn at its new square
}

}  // namespace
}  // namespace kelmo
