// Which rows changed: each row that differs in any pixel (the first, the last, one in the
// middle of a row of odd width), none for an equal picture, all for a copy of another size.
#include "platform/changed_rows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kelmo {
namespace {

TEST(ChangedRows, ListsEachRowThatDiffersAndBringsTheCopyUpToDate) {
  Surface picture;
  picture.Allocate(13, 4);  // wider than a block of pixels compared at once, and not a multiple
  std::vector<uint32_t> copy;
  ChangedRows changed;
  TakeChangedRows(picture, copy, changed);
  EXPECT_EQ(changed.rows, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(copy, picture.pixels);

  struct Case {
    std::vector<std::pair<int, int>> pixels;  // (x, y) painted
    std::vector<int> rows;
    int top, bottom;
  };
  const Case cases[] = {
      {{}, {}, 0, 0},
      {{{12, 0}}, {0}, 0, 1},  // the last pixel of a row, beyond the blocks compared
      {{{0, 1}, {9, 3}}, {1, 3}, 1, 4},  // rows apart: the one between is not listed
      {{{3, 2}, {1, 2}}, {2}, 2, 3},
  };
  uint32_t colour = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    for (auto [x, y] : c.pixels) picture.SetPixel(x, y, ++colour);
    TakeChangedRows(picture, copy, changed);
    EXPECT_EQ(changed.rows, c.rows);
    EXPECT_EQ(changed.top, c.top);
    EXPECT_EQ(changed.bottom, c.bottom);
    EXPECT_EQ(copy, picture.pixels);
  }

  copy.resize(3);  // of another size: taken whole
  TakeChangedRows(picture, copy, changed);
  EXPECT_EQ(changed.rows.size(), 4u);
  EXPECT_EQ(copy, picture.pixels);
}

}  // namespace
}  // namespace kelmo
