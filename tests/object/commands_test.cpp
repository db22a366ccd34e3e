/*
 * Runs short object programs on a test board and checks what each command leaves behind. A program
 * goes in with AddObject, Tick gives the object its turn, and the outcome is read from its stat,
 * the tiles, the drawn cells and the flashed text. ProgramPos counts characters from 1, and 0
 * means halted, so it tells whether a turn stopped, went on or ended the program. The board is
 * shared state, so tests that try several programs call Fresh between them, and board changes a
 * case needs must come after that call and before the tick.
 */
#include <gtest/gtest.h>

#include <array>

#include "object/object.h"
#include "object/object_board.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

class CommandsTest : public ObjectBoardTest {
 protected:
  // Runs one turn of a fresh object at (10, 10) with the program; returns its slot.
  int16_t RunOnce(std::string_view program) {
    // The object runs within this call, so tiles it should meet must be set beforehand. A test
    // that has to alter the stat first uses AddObject and Tick itself.
    const int16_t slot = AddObject(10, 10, program);
    Tick();
    return slot;
  }
  // The framework runs SetUp once per test, not once per loop pass, so this repeats it by hand.
  // Slots and tiles from before the call no longer count.
  void Fresh() {
    TearDown();
    SetUp();
  }
};

TEST_F(CommandsTest, EndInAnyCaseHaltsAndEndsTheTurn) {
  for (const char* word : {"#end", "#END", "#End"}) {
    SCOPED_TRACE(word);
    Fresh();
    // The text line after the command would flash if the turn went on, so an empty flash proves
    // that it ended.
    const int16_t slot = RunOnce(std::string(word) + "\nNever\n");
    EXPECT_EQ(StatIn(slot).ProgramPos, 0);
    EXPECT_EQ(Flash(), "");
  }
}

TEST_F(CommandsTest, CycleAndCharReadTheirNumber) {
  struct Case {
    const char* program;
    int16_t cycle;
    uint8_t character;
    const char* flash;
  };
  // Cycle 1 and character 2 are what a new object has, so those values beside an error mean that
  // nothing was stored. A plain 0 is refused, yet 0.4 and 0.3 are accepted and stored as 0. At the
  // top, 255.4 is stored as 255 while 255.5 is refused.
  const Case cases[] = {
      {"#cycle 3\nShown next turn\n", 3, 2, ""},
      {"#cycle 0.4\n", 0, 2, ""},
      {"#cycle 2.5\n", 2, 2, ""},  // ties to even
      {"#cycle 3.5\n", 4, 2, ""},
      {"#cycle  1 2\n", 12, 2, ""},  // blanks anywhere are ignored
      {"#cycle &H10\n", 16, 2, ""},
      {"#cycle &o17\n", 15, 2, ""},
      {"#cycle 1e2x\n", 100, 2, ""},
      {"#cycle\n5\nSkipped\n", 5, 2, ""},  // a bare command reads the next line
      {"#cycle 7", 7, 2, ""},              // an unclosed last line is read to the end
      {"#cycle 0\n", 1, 2, "Error: #cycle needs argument"},
      {"#cycle 256\n", 1, 2, "Error: #cycle needs argument"},
      {"#cycle fast\n", 1, 2, "Error: #cycle needs argument"},
      {"#cycle &HFFFF\n", 1, 2, "Error: #cycle needs argument"},  // -1
      {"#char 65\n", 1, 65, ""},
      {"#char 255.4\n", 1, 255, ""},
      {"#char 0.3\n", 1, 0, ""},
      {"#char 255.5\n", 1, 2, "Error: #char needs argument"},  // rounds to 256
      {"#char -3\n", 1, 2, "Error: #char needs argument"},
      {"#char", 1, 2, "Error: #char needs argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Fresh();
    const int16_t slot = RunOnce(c.program);
    EXPECT_EQ(StatIn(slot).Cycle, c.cycle);
    EXPECT_EQ(StatIn(slot).P1, c.character);
    EXPECT_EQ(Flash(), c.flash);
    // Position 1 is the start of the program, so even a refused number must not leave the object
    // to read the same line again.
    EXPECT_NE(StatIn(slot).ProgramPos, 1);
  }
}

TEST_F(CommandsTest, CharRedrawsTheObjectAtOnce) {
  const int16_t slot = AddObject(10, 10, "#char 65\n#end\n");
  Tick();
  EXPECT_EQ(StatIn(slot).P1, 65);
  EXPECT_EQ(CellChar(Drawn(), 10, 10), 65);
  // "#char 65" and its line end take 9 characters, so the next line starts at 10. Had the turn
  // gone on, #end would have halted the program at 0.
  EXPECT_EQ(StatIn(slot).ProgramPos, 10);  // the turn ended after the line
}

// A command's error: #char's and #cycle's skip their line only (the program runs on at
// the next line, shown on the next tick); #change's and #put's flash their message and
// halt the program at its start. Nothing on the board changes.
TEST_F(CommandsTest, CommandErrorsSkipTheLineOrHaltWithTheirMessage) {
  struct Case {
    const char* program;
    int16_t position;   // ProgramPos after the first run: the next line, or 0 halted
    const char* flash;  // what flashes (after one more tick for a skipped line)
  };
  // Unlike the number of #cycle, words here are split at every single blank, so a doubled blank
  // makes an empty word and an error. A colour alone is no tile, and only one colour may stand
  // before the element.
  const Case cases[] = {
      {"#char 0\nNext\n", 9, "Next"},
      {"#cycle 0\nNext\n", 10, "Next"},
      {"#change foo door\nNever\n", 0, "Bad lefthand params in #change"},
      {"#change red\n", 0, "Bad lefthand params in #change"},
      {"#change  key door\n", 0, "Bad lefthand params in #change"},
      {"#change key bar\nNever\n", 0, "Bad righthand params in #change"},
      {"#change key blue\n", 0, "Bad righthand params in #change"},
      {"#put north gem\n", 0, "Error in #PUT command: Bad direction"},
      {"#put n cw gem\n", 0, "Error in #PUT command: Bad tile"},  // the modifier must come first
      {"#put cw x gem\n", 0, "Error in #PUT command: Bad direction"},
      {"#put\n", 0, "Error in #PUT command: Bad direction"},
      {"#put n foo\n", 0, "Error in #PUT command: Bad tile"},
      {"#put n red\n", 0, "Error in #PUT command: Bad tile"},
      {"#put n red  gem\n", 0, "Error in #PUT command: Bad tile"},
      {"#put n blue white gem\n", 0, "Error in #PUT command: Bad tile"},
      {"#put n  gem\n", 0, "Error in #PUT command: Bad tile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Fresh();
    // A key for the #change lines to hit if they wrongly went ahead; its colour is checked too.
    TileAt(5, 5) = Tile{Key, 0x09};
    const int16_t slot = RunOnce(c.program);
    EXPECT_EQ(StatIn(slot).ProgramPos, c.position);
    // A skipped line still ends the turn, so the text after it needs a second tick to flash. A
    // halted program has already flashed its error.
    if (c.position != 0) Tick();
    EXPECT_EQ(Flash(), c.flash);
    EXPECT_EQ(TileAt(5, 5), (Tile{Key, 0x09}));
    EXPECT_EQ(TileAt(10, 9).Element, Empty);
  }
}

TEST_F(CommandsTest, PlayAndIfSkipTheirLine) {
  // In the second program the bare commands take the following line as their own, so each "Hidden"
  // is swallowed. Both programs reach "Shown" within one tick, so neither command ends the turn.
  for (const char* program : {"#play cdefg\n#if blocked thing\nShown\n", "#if\nHidden\n#play\nHidden\nShown\n"}) {
    SCOPED_TRACE(program);
    Fresh();
    RunOnce(program);
    EXPECT_EQ(Flash(), "Shown");
  }
}

TEST_F(CommandsTest, LockAndUnlockSetTheFlagAndGoOnAfterTheWord) {
  // Only the word itself is consumed; the rest of the line is then read as text in the same turn.
  const int16_t slot = RunOnce("#lock and more\n");
  EXPECT_EQ(StatIn(slot).P2, 1);
  EXPECT_EQ(Flash(), "and more");
  Fresh();
  const int16_t other = AddObject(10, 10, "#UNLOCK\n");
  // Set by hand first, so that the 0 below can only come from the command.
  StatIn(other).P2 = 1;
  Tick();
  EXPECT_EQ(StatIn(other).P2, 0);
}

TEST_F(CommandsTest, ChangeReplacesMatchingTilesOnTheWholeBoard) {
  TileAt(1, 1) = Tile{Key, 0x09};
  TileAt(60, 24) = Tile{Key, 0x19};  // low bits 9 as well
  TileAt(30, 5) = Tile{Key, 0x0A};
  // A colour on the left narrows the match, and one on the right replaces the whole colour byte:
  // 0x19 becomes 0x0C, with nothing of its upper bits kept. The 0x0A key does not match and stays.
  RunOnce("#change blue key red door\n");
  EXPECT_EQ(TileAt(1, 1), (Tile{Door, 0x0C}));
  EXPECT_EQ(TileAt(60, 24), (Tile{Door, 0x0C}));
  EXPECT_EQ(TileAt(30, 5), (Tile{Key, 0x0A}));

  Fresh();
  TileAt(1, 1) = Tile{Key, 0x09};
  TileAt(30, 5) = Tile{Key, 0x0A};
  // Without colours, keys of every colour match and each door keeps the colour of its key.
  RunOnce("#change key door\n");
  EXPECT_EQ(TileAt(1, 1), (Tile{Door, 0x09}));
  EXPECT_EQ(TileAt(30, 5), (Tile{Door, 0x0A}));
  EXPECT_EQ(TileAt(0, 0).Element, BoardEdge);  // the ring is never changed
}

TEST_F(CommandsTest, ChangeDrawsEachCellInItsOwnColour) {
  TileAt(1, 1) = Tile{Key, 0x09};
  TileAt(2, 1) = Tile{Key, 0x0A};
  TileAt(3, 1) = Tile{Key, 0x09};
  RunOnce("#change key door\n");
  // Each entry is x, character, attribute. The middle cell differs from its neighbours, so a
  // colour carried over from the cell before would show.
  const std::array<std::array<int, 3>, 3> doors = {{{1, 10, 0x09}, {2, 10, 0x0A}, {3, 10, 0x09}}};
  for (const auto& [x, character, attribute] : doors) {
    EXPECT_EQ(CellChar(Drawn(), x, 1), character) << x;
    EXPECT_EQ(CellAttr(Drawn(), x, 1), attribute) << x;
  }
}

TEST_F(CommandsTest, ChangeReadsAWordAtACrFromTheNextLine) {
  TileAt(5, 5) = Tile{Gem, 0x0B};
  const int16_t slot = RunOnce("#change\ngem fake\nShown\n");
  EXPECT_EQ(TileAt(5, 5), (Tile{Fake, 0x0B}));
  EXPECT_EQ(Flash(), "Shown");
  // The command did not end the turn: the text was read and the program ran off its end, which
  // halts it.
  EXPECT_EQ(StatIn(slot).ProgramPos, 0);
}

TEST_F(CommandsTest, PutPlacesTheTileNextToTheObject) {
  struct Case {
    const char* program;
    int x, y;
    Tile tile;
  };
  // Without a colour the tile gets colour 0. The modifiers turn the direction that follows: cw n
  // is east (11, 10), ccw n is west (9, 10), and opp e is west as well.
  const Case cases[] = {
      {"#put n gem\n", 10, 9, {Gem, 0}},
      {"#put S Red Gem\n", 10, 11, {Gem, 12}},
      {"#put n/gem\n", 10, 9, {Gem, 0}},
      {"#put cw n water\n", 11, 10, {Water, 0}},
      {"#put ccw n water\n", 9, 10, {Water, 0}},
      {"#put opp e water\n", 9, 10, {Water, 0}},
      {"#put w empty\n", 9, 10, {Empty, 0}},
      {"#put\ne\nsolid\n", 11, 10, {Solid, 0}},
      {"#put e solid", 11, 10, {Solid, 0}},  // the last line needs no CR
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Fresh();
    // Gives the westward cases an occupied square, so they show that an existing tile is replaced
    // and that "empty" clears one.
    TileAt(9, 10) = Tile{Normal, 0x0E};
    RunOnce(c.program);
    EXPECT_EQ(TileAt(c.x, c.y), c.tile);
    EXPECT_EQ(TileAt(10, 10).Element, Object);
  }
}

TEST_F(CommandsTest, RandomModifiersPickFromTheirTwoDirections) {
  const int16_t ne = AddObject(10, 10, "#put rndne s gem\n#end\n");
  const int16_t perpendicular = AddObject(30, 10, "#put rndp n gem\n#end\n");
  int north = 0, east = 0, left = 0, right = 0;
  for (int i = 0; i < 40; ++i) {
    // Gems of the last round must go first, or they would be counted again.
    TileAt(10, 9) = TileAt(11, 10) = TileAt(29, 10) = TileAt(31, 10) = Tile{};
    // #end halted both programs, so they are set back to their first character for another run.
    StatIn(ne).ProgramPos = StatIn(perpendicular).ProgramPos = 1;
    Tick();
    north += TileAt(10, 9).Element == Gem;
    east += TileAt(11, 10).Element == Gem;
    left += TileAt(29, 10).Element == Gem;
    right += TileAt(31, 10).Element == Gem;
    // Exactly one gem per round: after the third round, with i = 2, the sum is 3. A gem put in
    // neither direction or in both would break this at once.
    ASSERT_EQ(north + east, i + 1);
    ASSERT_EQ(left + right, i + 1);
  }
  EXPECT_GT(north, 0);
  EXPECT_GT(east, 0);
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

TEST_F(CommandsTest, PutShovesAPushableTileOffTheTarget) {
  TileAt(10, 9) = Tile{Boulder, 0x07};
  RunOnce("#put n gem\n");
  EXPECT_EQ(TileAt(10, 9), (Tile{Gem, 0}));
  EXPECT_EQ(TileAt(10, 8), (Tile{Boulder, 0x07}));

  Fresh();
  TileAt(10, 9) = Tile{Boulder, 0x07};
  TileAt(10, 8) = Tile{Normal, 0x0E};  // the boulder cannot go: it is overwritten
  RunOnce("#put n gem\n");
  EXPECT_EQ(TileAt(10, 9), (Tile{Gem, 0}));
  EXPECT_EQ(TileAt(10, 8), (Tile{Normal, 0x0E}));

  Fresh();
  // Stat 0 belongs to the player, so its tile is cleared from (60, 25) and the stat is moved along
  // with the new tile; the two must agree for the shove to carry both.
  TileAt(60, 25) = Tile{};
  TileAt(10, 9) = Tile{Player, 0x1F};  // shoved on with its stat, as a pusher would
  StatIn(0).X = 10;
  StatIn(0).Y = 9;
  RunOnce("#put n gem\n");
  EXPECT_EQ(TileAt(10, 9), (Tile{Gem, 0}));
  EXPECT_EQ(TileAt(10, 8).Element, Player);
  EXPECT_EQ(StatIn(0).Y, 8);
}

TEST_F(CommandsTest, PutNeverReplacesProtectedSquares) {
  TileAt(10, 9) = Tile{Monitor, 0};
  TileAt(11, 10) = Tile{Player, 0x1F};
  TileAt(12, 10) = Tile{Normal, 0x0E};  // so the player cannot be shoved on
  // This object stands in the top row, so its north is the edge ring at y = 0.
  AddObject(10, 1, "#put n gem\n");
  RunOnce("#put n gem\n#put e gem\n");
  EXPECT_EQ(TileAt(10, 9).Element, Monitor);
  EXPECT_EQ(TileAt(11, 10).Element, Player);
  EXPECT_EQ(TileAt(10, 0).Element, BoardEdge);
}

TEST_F(CommandsTest, PutOnItsOwnSquareStopsTheObject) {
  // The first gem already replaces the object's own tile, yet the second command still runs: the
  // turn in progress goes on to its first move. The second "/i" is there so that another turn
  // would change the position.
  const int16_t slot = RunOnce("#put i red gem\n#put i blue gem\n/i\n/i\n");
  EXPECT_EQ(TileAt(10, 10), (Tile{Gem, 9}));
  EXPECT_TRUE(StatIn(slot).Active);
  const int16_t pos = StatIn(slot).ProgramPos;
  Tick();
  EXPECT_EQ(StatIn(slot).ProgramPos, pos);  // no longer on an Object tile, so never run
}

TEST_F(CommandsTest, DieEmptiesTheSquareAndStopsTheStat) {
  const int16_t slot = AddObject(10, 10, "#die\nNever\n");
  // Something other than Empty lies under the object, so the check below can tell clearing the
  // square from restoring it.
  StatIn(slot).UnderElement = Fake;  // not put back
  Tick();
  EXPECT_EQ(TileAt(10, 10), (Tile{Empty, 15}));
  EXPECT_FALSE(StatIn(slot).Active);
  EXPECT_EQ(StatIn(slot).ProgramIndex, 0);
  EXPECT_EQ(StatIn(slot).ProgramPos, 0);

  Fresh();
  RunOnce("Farewell\n#die\nNever\n");  // the text of the last turn is still shown
  EXPECT_EQ(Flash(), "Farewell");
  EXPECT_EQ(FindStatAt(kBoard, 10, 10), -1);
}

TEST_F(CommandsTest, RestartRunsTheProgramFromItsStart) {
  const int16_t slot = AddObject(10, 10, "/n\n#restart\n");
  // Tick 1 moves from y = 10 to 9. Ticks 2 and 3 each begin at #restart, which jumps back and
  // moves within the same turn, giving 8 and then 7.
  Tick(3);
  EXPECT_EQ(StatIn(slot).Y, 7);
}

TEST_F(CommandsTest, JumpsGoToTheObjectsOwnLabel) {
  // A word that is no command is looked up as a label, whatever its case. With no such label, as
  // for #foo below, the program halts with an error.
  RunOnce("#Go\nSkipped\n:go\nThere\n");
  EXPECT_EQ(Flash(), "There");
  Fresh();
  const int16_t slot = RunOnce("#foo\nNever\n");
  EXPECT_EQ(Flash(), "Unrecognised command: #foo");
  EXPECT_EQ(StatIn(slot).ProgramPos, 0);
}

}  // namespace
}  // namespace kelmo
