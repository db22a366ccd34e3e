// Small hand-built worlds for the simulation tests.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "board/simulation.h"
#include "world/world.h"

namespace kelmo::test {

inline constexpr int16_t kPlayerX = 30;
inline constexpr int16_t kPlayerY = 12;

// Replaces gWorld with `boards` boards (indices 1..boards, board 1 current), each with a
// BoardEdge ring of colour 0x1F, an Empty playing area of colour 0, and its player in
// slot 0 at (30, 12) with cycle 1. Keys, simulation state and the random seed are reset.
void MakeTestWorld(int boards);

Board& BoardAt(int16_t board);
Tile& TileAt(int16_t board, int x, int y);
void Put(int16_t board, int x, int y, uint8_t element, uint8_t colour = 15);
// Puts a tile with a live stat of cycle 1 in `slot`; returns the stat.
Stat& PutStat(int16_t board, int16_t slot, int x, int y, uint8_t element, uint8_t colour = 15);
// Moves board's player (slot 0) to (x, y) and clears its old cell.
void PlacePlayer(int16_t board, int x, int y);

// Holds exactly the given keys (DirectInput codes) for the following ticks.
void Hold(std::initializer_list<uint8_t> keys);
void Ticks(int count, bool titleMode = 0);

// What was drawn on the screen since the last ForgetDrawing (the display is not started in
// these tests, so drawing is only recorded): the last cell drawn at a column and row.
struct DrawnCell {
  bool drawn = false;
  uint8_t character = 0;
  uint8_t attribute = 0;
};
DrawnCell Drawn(int column, int row);
// The characters last drawn from `column` on, `length` cells; '?' where nothing was drawn.
std::string DrawnText(int column, int row, int length);
void ForgetDrawing();

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeTestWorld(1); }
};

}  // namespace kelmo::test
