/*
 * Drives the window that opens when an object shows two or more lines in one turn, checking its
 * frame, its text rows, its keys and the label a chosen option sends. The fixture places the
 * object, hands a timed key script to the headless platform and runs one tick; the window lives
 * inside that tick, so the script has to take the pictures and press the closing key itself. The
 * tests read the pictures as character cells, then tick again where a sent label shows its effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/board_view.h"
#include "input/input.h"
#include "object/object.h"
#include "object/object_board.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

// The frame spans columns 6 to 54 and rows 4 to 21, text lies in columns 8 to 52, and the selected
// line stands in row 13. RowText takes the row first, then column and width, while CellChar and
// CellAttr take the column first.
class MessageWindowTest : public ObjectBoardTest {
 protected:
  // Opens the window of an object with the program through one tick, driven by the script,
  // and returns the screen captured by its `screen w` command.
  Surface Show(std::string_view program, std::string_view script) {
    // Row 23 is below the frame's last row, so the window does not cover the object.
    slot_ = AddObject(30, 23, program);
    Script(std::string(script) + "\nwait 100000\n");
    Tick();
    const auto it = captured_.pictures.find("w");
    return it != captured_.pictures.end() ? it->second : Surface{};
  }

  // Nine groups of four blanks and a dot fill the 45 text columns, as in the rows just before the
  // first line and just after the last.
  static std::string Bullets() {
    std::string s;
    for (int i = 0; i < 9; ++i) s += std::string("    ") + '\x07';
    return s;
  }

  int16_t slot_ = 0;
};

TEST_F(MessageWindowTest, TwoPlainLinesUnderAnObjectMessageTitle) {
  // This square lies under the frame's bottom right corner, so the last check shows that the
  // redraw reaches the window's outermost cell.
  TileAt(54, 21) = Tile{Gem, 0x0B};
  const Surface s = Show("First\nSecond\n", "wait 400\nscreen w\ndown Escape");
  EXPECT_EQ(RowText(s, 4, 6, 49), "\xC6\xD1" + std::string(45, '\xCD') + "\xD1\xB5");
  EXPECT_EQ(RowText(s, 5, 6, 49), " \xB3           Object Message                    \xB3 ");
  EXPECT_EQ(RowText(s, 6, 6, 49), " \xC6" + std::string(45, '\xCD') + "\xB5 ");
  EXPECT_EQ(RowText(s, 21, 6, 49), "\xC6\xCF" + std::string(45, '\xCD') + "\xCF\xB5");
  EXPECT_EQ(CellAttr(s, 6, 4), 15);
  EXPECT_EQ(CellAttr(s, 20, 5), 30);

  // Two lines take rows 13 and 14, which puts the dotted rows at 12 and 15; the rows beyond them
  // stay blank.
  EXPECT_EQ(RowText(s, 12, 8, 45), Bullets());
  EXPECT_EQ(RowText(s, 13, 9, 43), " First" + std::string(37, ' '));  // columns 8 and 52 hold the pointers
  EXPECT_EQ(RowText(s, 14, 8, 45), "  Second" + std::string(37, ' '));
  EXPECT_EQ(RowText(s, 15, 8, 45), Bullets());
  for (const int row : {7, 11, 16, 20}) EXPECT_EQ(RowText(s, row, 8, 45), std::string(45, ' ')) << row;
  EXPECT_EQ(RowText(s, 13, 7, 47), "\xB3\xAF First" + std::string(37, ' ') + "\xAE\xB3");
  EXPECT_EQ(CellAttr(s, 8, 13), 28);
  EXPECT_EQ(CellAttr(s, 52, 13), 28);
  EXPECT_EQ(CellAttr(s, 12, 14), 30);

  // Closed: the board under the window is drawn again.
  const Appearance empty = TileAppearance(kBoard, 20, 13, 0);
  EXPECT_EQ(CellChar(Drawn(), 20, 13), empty.character);
  EXPECT_EQ(CellAttr(Drawn(), 20, 13), empty.attribute);
  EXPECT_EQ(CellChar(Drawn(), 54, 21), TileAppearance(kBoard, 54, 21, 0).character);  // a gem
}

TEST_F(MessageWindowTest, TitleIsTheObjectsNameCutToTheRow) {
  Surface s = Show("@Guard\nHalt!\nWho goes there?\n", "wait 200\nscreen w\ndown Escape");
  EXPECT_EQ(RowText(s, 5, 8, 45), "Guard" + std::string(40, ' '));
  TearDown();
  SetUp();
  s = Show("@" + std::string(50, 'N') + "\nA\nB\n", "wait 200\nscreen w\ndown Escape");
  // Columns 8 to 52 hold 45 of the 50 letters, and the border in column 53 must survive the cut.
  EXPECT_EQ(RowText(s, 5, 8, 45), std::string(45, 'N'));
  EXPECT_EQ(CellChar(s, 53, 5), 0xB3);
  TearDown();
  SetUp();
  s = Show("@\nA\nB\n", "wait 200\nscreen w\ndown Escape");  // a name line without a name
  EXPECT_EQ(RowText(s, 5, 8, 45), std::string(45, ' '));
}

TEST_F(MessageWindowTest, OptionsHighlightsAndLongLines) {
  // Sixty characters overrun both kinds of row: plain text starts in column 10 and keeps 43 of
  // them, option text starts in column 12 and keeps 41.
  const std::string longLine(60, 'x');
  const Surface s = Show("!yes;Sure\n$Bright\n" + longLine + "\n!" + longLine + ";" + longLine + "\n!Go\n",
                         "wait 200\nscreen w\ndown Escape");
  // The first line is the option in the selection row.
  EXPECT_EQ(RowText(s, 13, 9, 3), " \x10 ");
  EXPECT_EQ(CellAttr(s, 10, 13), 28);
  EXPECT_EQ(RowText(s, 13, 12, 40), "Sure" + std::string(36, ' '));
  EXPECT_EQ(CellAttr(s, 12, 13), 31);
  EXPECT_EQ(RowText(s, 14, 8, 45), "  Bright" + std::string(37, ' '));
  EXPECT_EQ(CellAttr(s, 10, 14), 31);
  EXPECT_EQ(RowText(s, 15, 8, 46), "  " + std::string(43, 'x') + "\xB3");
  EXPECT_EQ(RowText(s, 16, 12, 42), std::string(41, 'x') + "\xB3");
  // Without a semicolon the line has no separate text, so it is shown whole, exclamation mark
  // included, in the option column.
  EXPECT_EQ(RowText(s, 17, 12, 41), "!Go" + std::string(38, ' '));
  EXPECT_EQ(gWorld.Boards[kBoard].Stats[slot_].ProgramPos, 0);  // Escape sends nothing
}

TEST_F(MessageWindowTest, EnterOnAnOptionSendsItsLabel) {
  struct Case {
    const char* program;
    const char* script;
    const char* flashNextTurn;
  };
  // Enter sends a label only from an option with a nonempty label before its semicolon. The empty
  // label and the bare "!Go" send nothing, although the programs hold matching label lines.
  const Case cases[] = {
      {"!yes;Sure\nNo\n#end\n:yes\nChosen\n", "wait 200\ndown Enter", "Chosen"},
      {"Intro\n!yes;Sure\n#end\n:yes\nChosen\n", "wait 200\ntap Down\nwait 100\ndown Enter", "Chosen"},
      {"!yes;Sure\nNo\n#end\n:yes\nChosen\n", "wait 200\ntap Down\nwait 100\ndown Enter", ""},
      {"!yes;Sure\nNo\n#end\n:yes\nChosen\n", "wait 200\ndown Escape", ""},
      {"!;Go\nNo\n#end\n:\nChosen\n", "wait 200\ndown Enter", ""},
      {"!Go\nNo\n#end\n:Go\nChosen\n", "wait 200\ndown Enter", ""},
      {"#lock\n!yes;Sure\nNo\n#end\n:yes\nChosen\n", "wait 200\ndown Enter", "Chosen"},  // locked
  };
  // The window's tick only moves the program to the label; the single line after it becomes the
  // flash message one tick later.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + std::string(" / ") + c.script);
    TearDown();
    SetUp();
    Show(c.program, c.script);
    Tick();
    EXPECT_EQ(Flash(), c.flashNextTurn);
  }
}

TEST_F(MessageWindowTest, EnterAlreadyDownClosesAtOnce) {
  Hold(KeyEnter);
  slot_ = AddObject(30, 23, "!go;Go\nStay\n#end\n:go\nGone\n");
  Tick();
  // The lines before :go take 7, 5 and 5 characters with their CRs, so the label starts at 18: the
  // held Enter chose the option as well as closing the window.
  EXPECT_EQ(StatIn(slot_).ProgramPos, 18);
  Tick();
  EXPECT_EQ(Flash(), "Gone");
}

// With the mend an Enter or Escape still down when the window opens closes it only once
// let go and pressed again; the option then chosen is the one in the selection row.
TEST_F(MessageWindowTest, UnderTheMendAKeyDownAtTheOpeningMustBePressedAgain) {
  for (const uint8_t key : {KeyEnter, KeyEscape}) {
    SCOPED_TRACE(int(key));
    TearDown();
    SetUp();
    gInput.rules.windowWaitsForNewPress = true;
    Hold(key);
    const std::string name = key == KeyEnter ? "Enter" : "Escape";
    // Both pictures must show the option: "w" while the key is still held, "still" after its
    // release. Only the second press closes the window.
    const Surface s = Show("!go;Go\nStay\n#end\n:go\nGone\n",
                           "wait 300\nscreen w\nup " + name + "\nwait 300\nscreen still\ndown " + name);
    EXPECT_EQ(RowText(s, 13, 12, 2), "Go");
    EXPECT_EQ(RowText(captured_.pictures.at("still"), 13, 12, 2), "Go");
    Tick();
    EXPECT_EQ(Flash(), key == KeyEnter ? "Gone" : "");
  }
}

TEST_F(MessageWindowTest, EachKeyPressMovesTheSelectionOneLine) {
  const std::string lines = "L1\nL2\nL3\nL4\nL5\n";
  // Down stays held for a full second yet moves the selection once, from L1 to L2.
  const Surface held = Show(lines, "wait 200\ndown Down\nwait 1000\nup Down\nwait 300\nscreen w\ndown Escape");
  EXPECT_EQ(RowText(held, 13, 10, 2), "L2");
  TearDown();
  SetUp();
  // Five presses go L2, L3, L4, L5 and L5 again; Up then gives L4. Had the fifth been counted past
  // the end, Up would only return to L5.
  const Surface taps =
      Show(lines, "wait 200\ntap Down\ntap Down\ntap Down\ntap Down\ntap Down\ntap Up\nwait 300\nscreen w\ndown Escape");
  EXPECT_EQ(RowText(taps, 13, 10, 2), "L4");  // the fifth press stops at the last line
  EXPECT_EQ(RowText(taps, 14, 10, 2), "L5");
  EXPECT_EQ(RowText(taps, 15, 8, 45), Bullets());
  TearDown();
  SetUp();
  const Surface top = Show(lines, "wait 200\ntap Up\nwait 300\nscreen w\ndown Escape");
  EXPECT_EQ(RowText(top, 13, 10, 2), "L1");
}

}  // namespace
}  // namespace kelmo
