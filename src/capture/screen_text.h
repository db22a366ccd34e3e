// The text view of a buffer: what `screen PATH` writes.
#pragma once
#include <string>

#include "platform/surface.h"
#include "platform/screen.h"

namespace kelmo {

inline constexpr int kScreenTextRows = kScreenRows;

// 25 lines of the 80 characters of rows 1..25 (code page 437 as UTF-8), an empty line,
// then 25 lines of the 80 attribute bytes as two lower-case hex digits each.
std::string ScreenText(const Surface& surface);

}  // namespace kelmo
