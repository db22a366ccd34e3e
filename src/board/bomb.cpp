#include "board/board_view.h"
#include "board/random.h"
#include "board/simulation.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr int kBlastHalfWidth = 7;
constexpr int kBlastHalfHeight = 4;

// Visits the cells of the 15 x 9 blast rectangle inside the playing area, column by column.
template <typename Visit>
void ForBlastCells(int x, int y, Visit visit) {
  for (int i = -kBlastHalfWidth; i <= kBlastHalfWidth; ++i) {
    for (int j = -kBlastHalfHeight; j <= kBlastHalfHeight; ++j) {
      if (InPlayArea(x + i, y + j)) visit(x + i, y + j);
    }
  }
}

}  // namespace

// Countdown in P1: 0 unlit; 2 blasts; 1 clears the blast and removes the bomb. A
// countdown above 9 (only from a world file) simply counts down like any other.
void BombTick(int16_t board, int16_t slot, bool titleMode) {
  if (!IsBoardIndex(board) || slot < 0 || slot >= kStatSlots) return;
  Board& b = gWorld.Boards[board];
  Stat bomb = b.Stats[slot];
  const int x = bomb.X;
  const int y = bomb.Y;
  if (!InPlayArea(x, y)) return;
  const uint8_t c = bomb.P1;
  if (c == 0) return;
  auto draw = [&](int cx, int cy) {
    DrawTile(board, static_cast<int16_t>(cx), static_cast<int16_t>(cy), titleMode);
  };
  if (c == 2) {
    ForBlastCells(x, y, [&](int cx, int cy) {
      Tile& tile = b.Tiles[cy][cx];
      const auto colour = static_cast<uint8_t>(RandomBelow(7) + 9);
      if (ElementOf(tile.Element).blastFills) {
        tile = Tile{Breakable, colour};
        draw(cx, cy);
      }
    });
  } else if (c == 1) {
    ForBlastCells(x, y, [&](int cx, int cy) {
      Tile& tile = b.Tiles[cy][cx];
      if (tile.Element == Breakable) {
        tile = Tile{Empty, 15};
        draw(cx, cy);
      }
    });
    bomb.Active = false;
    b.Tiles[y][x] = Tile{Empty, 15};
  }
  bomb.P1 = static_cast<uint8_t>(c - 1);
  b.Stats[slot] = bomb;
  draw(x, y);
}

}  // namespace kelmo
