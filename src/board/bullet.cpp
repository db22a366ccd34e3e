/*
 * Advances a bullet by one step, or ends it, as the shot rule of the element in the cell ahead
 * decides. The tile it covers is kept in its stat's under fields and put back when it leaves or
 * vanishes.
 */
#include "board/board_view.h"
#include "board/simulation.h"
#include "object/object.h"
#include "world/world.h"

namespace kelmo {

void BulletTick(int16_t board, int16_t slot, bool titleMode) {
  if (!IsBoardIndex(board) || slot < 0 || slot >= kStatSlots) return;
  Board& b = gWorld.Boards[board];
  // A working copy: the moves and vanish change only this, and the last line stores it in the
  // slot.
  Stat bullet = b.Stats[slot];
  const int x = bullet.X;
  const int y = bullet.Y;
  if (!InPlayArea(x, y)) return;
  const int tx = x + bullet.StepX;
  const int ty = y + bullet.StepY;
  // Beyond the playing area there is nothing to fly into: the bullet ends there.
  const uint8_t target = InPlayArea(tx, ty) ? b.Tiles[ty][tx].Element : uint8_t{BoardEdge};

  auto vanish = [&] {
    b.Tiles[y][x] = Tile{bullet.UnderElement, bullet.UnderColour};
    bullet.Active = false;
    DrawTile(board, static_cast<int16_t>(x), static_cast<int16_t>(y), titleMode);
  };
  auto redrawTarget = [&] {
    DrawTile(board, static_cast<int16_t>(tx), static_cast<int16_t>(ty), titleMode);
  };

  const ElementInfo& hit = ElementOf(target);
  switch (hit.shot) {
    case Shot::FlyOver: {
      // Taken before the cell is restored, since only the bullet's tile holds its colour.
      const uint8_t colour = b.Tiles[y][x].Colour;
      b.Tiles[y][x] = Tile{bullet.UnderElement, bullet.UnderColour};
      // Must be read before the bullet's tile overwrites the target cell.
      bullet.UnderElement = b.Tiles[ty][tx].Element;
      bullet.UnderColour = b.Tiles[ty][tx].Colour;
      DrawTile(board, static_cast<int16_t>(x), static_cast<int16_t>(y), titleMode);
      bullet.X = static_cast<int16_t>(tx);
      bullet.Y = static_cast<int16_t>(ty);
      b.Tiles[ty][tx] = Tile{Bullet, colour};
      redrawTarget();
      break;
    }
    case Shot::Object: {
      const int16_t s = FindStatAt(board, tx, ty);
      // No stat, or only slot 0, stands there: the tile is erased and no label is sent.
      if (s <= 0) {
        b.Tiles[ty][tx] = Tile{Empty, 15};
        redrawTarget();
      } else if (b.Stats[s].P2 == 0) {
        SendLabel(board, s, "shot");
      }
      vanish();
      break;
    }
    case Shot::Prey: {
      // A bullet with nonzero P1 ends here without harming the prey or scoring.
      if (bullet.P1 != 0) {
        vanish();
        break;
      }
      const int16_t s = FindStatAt(board, tx, ty);
      // Prey without a stat has no under tile to restore, so its cell becomes empty.
      if (s < 0) {
        b.Tiles[ty][tx] = Tile{Empty, 15};
      } else {
        Stat& prey = b.Stats[s];
        b.Tiles[ty][tx] = Tile{prey.UnderElement, prey.UnderColour};
        prey.Active = false;
      }
      redrawTarget();
      vanish();
      gWorld.Score = SaturatingAdd(gWorld.Score, hit.shotScore);
      DrawCounter(kScoreRow, gWorld.Score);
      break;
    }
    case Shot::Stop:
      vanish();
      break;
  }
  b.Stats[slot] = bullet;
}

}  // namespace kelmo
