#include "board/board_view.h"
#include "board/simulation.h"
#include "world/world.h"

namespace kelmo {
namespace {

bool Pushable(uint8_t element, int16_t dx, int16_t dy) {
  switch (ElementOf(element).push) {
    case Push::Any: return true;
    case Push::NorthSouth: return dx == 0;
    case Push::EastWest: return dy == 0;
    default: return false;
  }
}

}  // namespace

// Cells outside the playing area are never free and never pushed into, whatever the
// step size: the border ring blocks, and beyond it there are no cells at all.
bool PushAhead(int16_t board, int16_t x, int16_t y, int16_t dx, int16_t dy) {
  if (!IsBoardIndex(board)) return false;
  const int tx = x + dx;
  const int ty = y + dy;
  if (!InPlayArea(tx, ty)) return false;
  const uint8_t element = gWorld.Boards[board].Tiles[ty][tx].Element;
  if (element == Empty) return true;
  // A zero step would push the mover's own tile into itself forever.
  if ((dx == 0 && dy == 0) || !Pushable(element, dx, dy)) return false;
  const auto nx = static_cast<int16_t>(tx);
  const auto ny = static_cast<int16_t>(ty);
  if (!PushAhead(board, nx, ny, dx, dy)) return false;
  MoveTile(board, nx, ny, dx, dy, RedrawEntered);
  return true;
}

void MoveTile(int16_t board, int16_t x, int16_t y, int16_t dx, int16_t dy, RedrawMode redraw) {
  if (!IsBoardIndex(board)) return;
  const int tx = x + dx;
  const int ty = y + dy;
  if (!InGrid(x, y) || !InGrid(tx, ty)) return;
  Board& b = gWorld.Boards[board];
  const Tile source = b.Tiles[y][x];
  const Tile target = b.Tiles[ty][tx];
  const int16_t m = FindStatAt(board, x, y);
  if (m < 0) {
    b.Tiles[y][x] = Tile{Empty, 15};
  } else {
    Stat& stat = b.Stats[m];
    b.Tiles[y][x] = Tile{stat.UnderElement, stat.UnderColour};
    stat.UnderElement = target.Element;
    stat.UnderColour = target.Colour;
    stat.X = static_cast<int16_t>(tx);
    stat.Y = static_cast<int16_t>(ty);
  }
  b.Tiles[ty][tx] = source;
  if (redraw == RedrawBoth) DrawTile(board, x, y, false);
  DrawTile(board, static_cast<int16_t>(tx), static_cast<int16_t>(ty), false);
}

}  // namespace kelmo
