// Which rows of a picture changed since a copy of it was taken, for those that pass on only
// what changed (the page's canvas, the page's recent pictures).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace kelmo {

struct ChangedRows {
  int top = 0;     // the first row that changed
  int bottom = 0;  // one past the last; equal to `top` when none did
  std::vector<int> rows;  // each row that changed, in order
};

// Brings `copy` up to `picture`, row by row, and lists the rows that differed in
// `changed` (its memory is reused). A copy of another size is taken anew: every row
// changed.
void TakeChangedRows(const Surface& picture, std::vector<uint32_t>& copy, ChangedRows& changed);

}  // namespace kelmo
