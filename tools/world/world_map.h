// The world map: every board of the loaded world drawn as the player draws it, laid out
// by its exits, each with its number and title above it.
#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"

namespace kelmo::worldtools {

// Where each board of gWorld goes on the map's grid (column, row from 0), by file board
// number. The start board is at the top left of the boards it reaches through exits,
// each exit's board beside it on that side (further along when the cell is taken); the
// boards no exit reaches fill rows below.
struct MapCell {
  int column = 0;
  int row = 0;
};
std::vector<MapCell> LayOutBoards();

// Draws the map of gWorld into out at scale (0 < scale <= 1) with the player's board view
// on the headless backend, reading the font MODE437.cpi from fontFolder. titles are the
// boards' titles by file number (missing ones are left out). False with a reason in error.
bool DrawWorldMap(const std::vector<std::string>& titles, const std::string& fontFolder, double scale, Surface& out,
                  std::string& error);

}  // namespace kelmo::worldtools
