/*
 * Moves a wandering creature at most one cell on its turn. GameTick calls it through Dispatch for
 * a stat whose tile has the LionTiger tick, and the board's tiles and the stat are changed
 * together so that both name the same cell.
 */
#include "board/board_view.h"
#include "board/random.h"
#include "board/simulation.h"
#include "world/world.h"

namespace kelmo {

// One random step a turn, down, up, right or left, onto a cell a walker may enter only.
void LionTigerTick(int16_t board, int16_t slot, bool titleMode) {
  if (!IsBoardIndex(board) || slot < 0 || slot >= kStatSlots) return;
  Board& b = gWorld.Boards[board];
  Stat& creature = b.Stats[slot];
  const int x = creature.X;
  const int y = creature.Y;
  if (!InPlayArea(x, y)) return;
  const Tile self = b.Tiles[y][x];
  int tx = x;
  int ty = y;
  switch (RandomBelow(4)) {
    case 0: if (y < kBoardHeight) ++ty; break;
    case 1: if (y > 1) --ty; break;
    case 2: if (x < kBoardWidth) ++tx; break;
    default: if (x > 1) --tx; break;
  }
  // A draw that points off the board changes nothing, so the turn passes without a step.
  if (tx == x && ty == y) return;
  const Tile target = b.Tiles[ty][tx];
  if (ElementOf(target.Element).touch != Touch::Walk) return;
  const Tile left{creature.UnderElement, creature.UnderColour};
  // The stat must take the target tile before self overwrites it.
  creature.UnderElement = target.Element;
  creature.UnderColour = target.Colour;
  b.Tiles[ty][tx] = self;
  b.Tiles[y][x] = left;
  DrawTile(board, static_cast<int16_t>(x), static_cast<int16_t>(y), titleMode);
  creature.X = static_cast<int16_t>(tx);
  creature.Y = static_cast<int16_t>(ty);
  DrawTile(board, static_cast<int16_t>(tx), static_cast<int16_t>(ty), titleMode);
}

}  // namespace kelmo
