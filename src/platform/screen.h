// The text screen's geometry and the simulation's step period: facts the engine, every
// backend and the page share (the page's copy is generated from these).
#pragma once
#include <cstdint>

namespace kelmo {

inline constexpr int kScreenColumns = 80;  // text cells across the screen
inline constexpr int kScreenRows = 25;     // text rows of the game's screen
inline constexpr int kCellPixelWidth = 8;
inline constexpr int kCellPixelHeight = 14;
inline constexpr int kScreenPixelWidth = kScreenColumns * kCellPixelWidth;    // 640
inline constexpr int kScreenPixelHeight = kScreenRows * kCellPixelHeight;     // 350
// The simulation steps once in this many milliseconds.
inline constexpr int32_t kStepPeriodMs = 150;

}  // namespace kelmo
