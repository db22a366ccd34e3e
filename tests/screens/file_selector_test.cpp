// The world file selector driven through the real state loop with scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screen_test_support.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

using namespace screens_test;
using worldtools::ScratchFolder;

// Nine groups of four blanks and a \x07 make 45 characters, the inner width of the list window, so
// a marker row compares whole.
const std::string kMarker = "    \x07    \x07    \x07    \x07    \x07    \x07    \x07    \x07    \x07";

// Script lines in `keys` must each end in a newline, because the closing wait and capture are
// appended directly. "shot" therefore shows the state after the last key.
RunResult RunSelector(const ScratchFolder& folder, const std::string& keys) {
  return RunWithWorldFolder(folder, kOpenSelector + keys + "wait 20\nscreen shot\n");
}

// Expected list window, rows 7 to 20: "" a plain blue row, "*" an end marker, else a name.
void ExpectList(const Surface& s, const std::vector<std::string>& rows) {
  // Fourteen rows are needed because the loop indexes rows[0] to rows[13]; a mismatch ends this
  // helper before it reads past the vector.
  ASSERT_EQ(rows.size(), 14u);
  for (int row = 7; row <= 20; ++row) {
    const std::string& want = rows[row - 7];
    std::string text;
    std::string attrs(45, 'y');
    if (want.empty()) {
      text = std::string(45, ' ');
      attrs = std::string(45, 'b');
    } else if (want == "*") {
      text = kMarker;
    } else {
      // Two leading blanks plus 43 padded columns fill the 45. A name over 43 characters would
      // make the unsigned subtraction wrap, so longer names need their own check.
      text = "  " + want + std::string(43 - want.size(), ' ');
    }
    // Row 13 is the selection row, rows[6]. Its arrows replace the outermost characters of
    // whatever is there, so this step must follow the building of the text, even for a marker,
    // whose last \x07 is lost.
    if (row == 13) {
      text.front() = '\xAF';
      text.back() = '\xAE';
      attrs.front() = attrs.back() = 'r';
    }
    EXPECT_EQ(RowText(s, row, 8, 45), text) << "row " << row;
    EXPECT_EQ(AttrClasses(s, row, 8, 45), attrs) << "row " << row;
  }
}

TEST(FileSelector, DrawsSidebarAndFrame) {
  ScratchFolder folder;
  const RunResult r = RunSelector(folder, "");
  const Surface& s = r.surfaces.at("shot");

  std::vector<SidebarRow> rows = BannerRows();
  rows.insert(rows.end(), 3, kBlankRow);
  rows.push_back({std::string(20, ' '), std::string(20, 'c')});
  rows.push_back(kBlankRow);
  rows.push_back({"   ESC  Cancel      ", "bbkkkkkyyyyyyyyyyyyy"});
  rows.push_back({"   ENTER  Open file ", "bbgggggggyyyyyyyyyyy"});
  // The literal is split after \x12 because a hex escape takes in every hex digit that follows,
  // and the A of Arrows is one.
  rows.push_back({"   \x12" "Arrows  Select  ", "bbkkkkkkkkkyyyyyyyyy"});
  rows.insert(rows.end(), 14, kBlankRow);
  ExpectSidebar(s, rows);

  const std::string rule(45, '\xCD');
  // The frame spans columns 6 to 54: two border columns, 45 inner columns from 8 to 52, and two
  // more border columns.
  EXPECT_EQ(RowText(s, 4, 6, 49), "\xC6\xD1" + rule + "\xD1\xB5");
  EXPECT_EQ(RowText(s, 5, 6, 49), " \xB3                  World Files                \xB3 ");
  EXPECT_EQ(AttrClasses(s, 5, 6, 49), "ww" + std::string(45, 'y') + "ww");
  EXPECT_EQ(RowText(s, 6, 6, 49), " \xC6" + rule + "\xB5 ");
  EXPECT_EQ(RowText(s, 21, 6, 49), "\xC6\xCF" + rule + "\xCF\xB5");
  for (int row : {4, 6, 21}) EXPECT_EQ(AttrClasses(s, row, 6, 49), std::string(49, 'w'));
  for (int row = 7; row <= 20; ++row) {
    EXPECT_EQ(RowText(s, row, 6, 2), " \xB3");
    EXPECT_EQ(RowText(s, row, 53, 2), "\xB3 ");
    EXPECT_EQ(AttrClasses(s, row, 6, 2) + AttrClasses(s, row, 53, 2), "wwww");
  }
  // Outside the window the left area stays black.
  for (int row : {1, 2, 3, 22, 23, 24, 25}) EXPECT_EQ(AttrClasses(s, row, 1, 60), std::string(60, '.'));
  // Beside the window, columns 1 to 5 and 55 to 60 remain of the 60-column left area.
  EXPECT_EQ(AttrClasses(s, 12, 1, 5), ".....");
  EXPECT_EQ(AttrClasses(s, 12, 55, 6), "......");
}

TEST(FileSelector, ThreeFilesScrollUnderTheSelectionRow) {
  ScratchFolder folder;
  // Mixed case, unsorted order and a .txt file show that the list is lowercased, sorted and
  // filtered by extension.
  for (const char* name : {"Tower.ZZT", "save1.sav", "CAVE.BRD", "readme.txt"}) folder.Write(name, std::string());
  const std::vector<std::string> first = {"", "", "", "", "", "*", "cave.brd", "save1.sav", "tower.zzt", "*",
                                          "", "", "", ""};
  ExpectList(RunSelector(folder, "").surfaces.at("shot"), first);
  // Down past the last entry does nothing; Up comes back.
  const std::vector<std::string> last = {"", "", "", "*", "cave.brd", "save1.sav", "tower.zzt", "*",
                                         "", "", "", "", "", ""};
  // From cave.brd two of the four taps reach tower.zzt; the other two must change nothing.
  ExpectList(RunSelector(folder, Taps("Down", 4)).surfaces.at("shot"), last);
  // Two taps up return to cave.brd, and the third is ignored at the top.
  ExpectList(RunSelector(folder, Taps("Down", 2) + Taps("Up", 3)).surfaces.at("shot"), first);
}

TEST(FileSelector, TwentyFilesScroll) {
  ScratchFolder folder;
  std::vector<std::string> names;
  for (int i = 1; i <= 20; ++i) {
    // The zero padding makes alphabetical order match numeric order, so names[k - 1] is entry k.
    std::string name = i < 10 ? "w0" : "w";
    name += std::to_string(i);
    names.push_back(name + ".zzt");
    folder.Write(names.back(), std::string());
  }
  // Entry `selected` lands on row 13, with six rows above and seven below. Positions 0 and 21 are
  // the markers: window(20) runs from 14 to 27, so row 14 holds the marker and the rows below are
  // blank.
  auto window = [&](int selected) {
    std::vector<std::string> rows;
    for (int k = selected - 6; k <= selected + 7; ++k) {
      if (k == 0 || k == 21) rows.push_back("*");
      else if (k < 0 || k > 21) rows.push_back("");
      else rows.push_back(names[k - 1]);
    }
    return rows;
  };
  const RunResult first = RunSelector(folder, "");
  ExpectList(first.surfaces.at("shot"), window(1));
  // Rows 7 to 11 blue, row 12 the marker, 13 to 20 entries 1 to 8.
  EXPECT_EQ(RowText(first.surfaces.at("shot"), 12, 8, 45), kMarker);
  EXPECT_EQ(RowText(first.surfaces.at("shot"), 20, 10, static_cast<int>(names[7].size())), names[7]);
  ExpectList(RunSelector(folder, Taps("Down", 10)).surfaces.at("shot"), window(11));
  // Nineteen taps reach entry 20 from entry 1; the remaining six must not move past it.
  ExpectList(RunSelector(folder, Taps("Down", 25)).surfaces.at("shot"), window(20));
}

TEST(FileSelector, HoldingDownMovesOneEntry) {
  ScratchFolder folder;
  // With three files, a second step from one long press would show as c.zzt on row 13.
  for (const char* name : {"a.zzt", "b.zzt", "c.zzt"}) folder.Write(name, std::string());
  const RunResult r = RunSelector(folder, "down Down\nwait 600\nscreen held\nup Down\n");
  // While held nothing moves yet: the list is redrawn after the release.
  EXPECT_EQ(RowText(r.surfaces.at("held"), 13, 10, 5), "a.zzt");
  EXPECT_EQ(RowText(r.surfaces.at("shot"), 13, 10, 5), "b.zzt");
  EXPECT_EQ(RowText(r.surfaces.at("shot"), 14, 10, 5), "c.zzt");
}

TEST(FileSelector, LongNamesAreCutToTheWindow) {
  ScratchFolder folder;
  const std::string longName = std::string(50, 'x') + ".zzt";
  folder.Write(longName, std::string());
  const RunResult r = RunSelector(folder, "");
  const Surface& s = r.surfaces.at("shot");
  // The arrow and a blank take two columns and the right arrow covers the last, leaving 42 of the
  // name's 54 characters.
  EXPECT_EQ(RowText(s, 13, 8, 45), "\xAF " + std::string(42, 'x') + "\xAE");
  EXPECT_EQ(RowText(s, 13, 53, 2), "\xB3 ");  // the frame is untouched
}

TEST(FileSelector, EnterWithoutFilesStaysAndEscapeReturns) {
  ScratchFolder folder;
  folder.Write("notes.txt", std::string());
  // Escape comes before the capture RunSelector appends, so "shot" is the title screen here and
  // "after_enter" is the selector.
  const RunResult r = RunSelector(folder, "tap Enter\nwait 20\nscreen after_enter\ntap Escape\n");
  const Surface& stay = r.surfaces.at("after_enter");
  EXPECT_EQ(RowText(stay, 5, 8, 45).substr(18, 11), "World Files");
  EXPECT_EQ(RowText(stay, 12, 8, 45), kMarker);
  // With nothing listed, the end marker directly follows the start marker and falls on the
  // selection row. Columns 9 to 51 leave out the two arrows.
  EXPECT_EQ(RowText(stay, 13, 9, 43), kMarker.substr(1, 43));
  EXPECT_EQ(gShell.LoadResultText, "");
  // Escape: back on the title screen, nothing loaded.
  const Surface& title = r.surfaces.at("shot");
  EXPECT_EQ(RowText(title, 7, 61, 20), "  Pick a command:   ");
  EXPECT_TRUE(LeftAreaRowBlank(title, 1));
}

}  // namespace
}  // namespace kelmo
