// How each element looks, and drawing one board cell or the whole playing area.
#pragma once
#include <cstdint>

#include "world/world.h"

namespace kelmo {

struct Appearance {
  uint8_t character;
  uint8_t attribute;
};

// The look of a tile of an element that depends on nothing but the tile (its code and
// colour): not a bomb, object, pusher or line, whose looks need their stat or neighbours.
Appearance OwnAppearance(Tile t, bool titleMode);
// Character and attribute of board cell (x, y) as DrawTile would draw it.
Appearance TileAppearance(int16_t board, int16_t x, int16_t y, bool titleMode);
void DrawTile(int16_t board, int16_t x, int16_t y, bool titleMode);
void DrawBoard(int16_t board, bool titleMode);

}  // namespace kelmo
