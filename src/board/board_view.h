// How each element looks, and drawing one board cell or the whole playing area.
#pragma once
#include <cstdint>

namespace kelmo {

struct Appearance {
  uint8_t character;
  uint8_t attribute;
};

// Character and attribute of board cell (x, y) as DrawTile would draw it.
Appearance TileAppearance(int16_t board, int16_t x, int16_t y, int16_t titleMode);
void DrawTile(int16_t board, int16_t x, int16_t y, int16_t titleMode);
void DrawBoard(int16_t board, int16_t titleMode);

}  // namespace kelmo
