/*
 * Turns the cell grid of a captured surface into short strings and checks that the screen tests
 * share. AttrClasses maps a row's attributes to letters, and ExpectSidebar compares them and the
 * row's text with a list of SidebarRow values that begins with BannerRows. The left-area checks
 * cover columns 1 to 60, so together with the sidebar's 61 to 80 they span a whole row.
 */
#include "screens/screen_test_support.h"

#include <gtest/gtest.h>

namespace kelmo::screens_test {

std::string Taps(const char* key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string("tap ") + key + "\n";
  return s;
}

RunResult RunWithWorldFolder(const worldtools::ScratchFolder& folder, const std::string& script,
                             HeadlessOptions options) {
  options.worldFolder = folder.path();
  return RunHeadless(script, options);
}

std::string AttrClasses(const Surface& s, int row, int column, int length) {
  std::string out;
  for (int c = column; c < column + length; ++c) {
    switch (CellAttr(s, c, row)) {
      case 0x00: out += '.'; break;
      case 0x0F: out += 'w'; break;
      case 0x1F: out += 'b'; break;
      case 0x1B: out += 'c'; break;
      case 0x1E: out += 'y'; break;
      case 0x1C: out += 'r'; break;
      case 0x30: out += 'k'; break;
      case 0x70: out += 'g'; break;
      default: out += '?'; break;
    }
  }
  return out;
}

std::vector<SidebarRow> BannerRows() {
  return {
      {"     - - - - -      ", "bbbbbbbbbbbbbbbbbbbb"},
      {"       Kelmo        ", "bbggggggggggggggggbb"},
      {"     - - - - -      ", "bbbbbbbbbbbbbbbbbbbb"},
  };
}

void ExpectSidebar(const Surface& s, const std::vector<SidebarRow>& rows) {
  // A shorter list would be read past its end below, so a wrong count leaves this helper at once.
  ASSERT_EQ(rows.size(), 25u);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(s, row, 61, 20), rows[row - 1].text) << "row " << row;
    EXPECT_EQ(AttrClasses(s, row, 61, 20), rows[row - 1].attrs) << "row " << row;
  }
}

bool LeftAreaRowBlank(const Surface& s, int row) {
  for (int c = 1; c <= 60; ++c) {
    const uint8_t ch = CellChar(s, c, row);
    // 0x70 masks the background colour: 0x0F passes as black, while 0x1F leaves 0x10 and fails.
    // The text colour of a blank cell does not matter.
    if ((ch != 0 && ch != 32) || (CellAttr(s, c, row) & 0x70) != 0) return false;
  }
  return true;
}

void ExpectLeftAreaBlank(const Surface& s, int fromRow) {
  for (int row = fromRow; row <= 25; ++row) EXPECT_TRUE(LeftAreaRowBlank(s, row)) << "row " << row;
}

}  // namespace kelmo::screens_test
