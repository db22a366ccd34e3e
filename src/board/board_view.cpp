#include "board/board_view.h"

#include <array>

#include "display/text_screen.h"
#include "world/world.h"

namespace kelmo {
namespace {

// Line walls by neighbour mask: 1 left, 2 right, 4 above, 8 below.
constexpr std::array<uint8_t, 16> kLineTable = {46,  181, 198, 205, 208, 188, 200, 202,
                                                210, 187, 201, 203, 186, 185, 204, 206};
constexpr uint8_t kArrowRight = 16, kArrowLeft = 17, kArrowUp = 30, kArrowDown = 31;
// On the title screen the player's cell is a blank.
constexpr Appearance kTitlePlayer{32, 7};

bool IsLineAt(const Board& b, int x, int y) { return InGrid(x, y) && b.Tiles[y][x].Element == Line; }

// The stat standing on a cell, when it is not the player's slot 0.
const Stat* CellStat(int16_t board, int x, int y) {
  const int16_t s = FindStatAt(board, x, y);
  return s >= 1 ? &gWorld.Boards[board].Stats[s] : nullptr;
}

}  // namespace

Appearance OwnAppearance(Tile t, bool titleMode) {
  const ElementInfo& e = ElementOf(t.Element);
  switch (e.look) {
    case Look::Fixed: return {e.character, e.attribute};
    case Look::Text: return {t.Colour, e.attribute};
    case Look::Player: return titleMode ? kTitlePlayer : Appearance{e.character, e.attribute};
    default: return {e.character, t.Colour};
  }
}

Appearance TileAppearance(int16_t board, int16_t x, int16_t y, bool titleMode) {
  if (!IsBoardIndex(board) || !InGrid(x, y)) return {32, 15};
  const Board& b = gWorld.Boards[board];
  const Tile t = b.Tiles[y][x];
  const ElementInfo& e = ElementOf(t.Element);
  // Most cells are of elements drawn in their tile's colour.
  if (e.look == Look::TileColour) return {e.character, t.Colour};
  switch (e.look) {
    case Look::Bomb: {
      const Stat* s = CellStat(board, x, y);
      // A countdown above 9 only comes from a file; it shows as an unlit bomb until it reaches 9.
      const bool lit = s != nullptr && s->P1 >= 1 && s->P1 <= 9;
      return {lit ? static_cast<uint8_t>('0' + s->P1) : e.character, t.Colour};
    }
    case Look::Object: {
      const Stat* s = CellStat(board, x, y);
      return {s != nullptr ? s->P1 : e.character, t.Colour};
    }
    case Look::Pusher: {
      const Stat* s = CellStat(board, x, y);
      uint8_t c = e.character;
      if (s != nullptr) {
        if (s->StepX != 0) c = s->StepX > 0 ? kArrowRight : kArrowLeft;
        else c = s->StepY > 0 ? kArrowDown : kArrowUp;
      }
      return {c, t.Colour};
    }
    case Look::Line: {
      const int mask = (IsLineAt(b, x - 1, y) ? 1 : 0) + (IsLineAt(b, x + 1, y) ? 2 : 0) +
                       (IsLineAt(b, x, y - 1) ? 4 : 0) + (IsLineAt(b, x, y + 1) ? 8 : 0);
      return {kLineTable[mask], t.Colour};
    }
    default: return OwnAppearance(t, titleMode);
  }
}

void DrawTile(int16_t board, int16_t x, int16_t y, bool titleMode) {
  // Border cells are not on the screen: column 61 is the sidebar's.
  if (!InPlayArea(x, y)) return;
  const Appearance a = TileAppearance(board, x, y, titleMode);
  DrawCell(x, y, a.character, a.attribute);
}

void DrawBoard(int16_t board, bool titleMode) {
  for (int16_t x = 1; x <= kBoardWidth; ++x) {
    for (int16_t y = 1; y <= kBoardHeight; ++y) DrawTile(board, x, y, titleMode);
  }
}

}  // namespace kelmo
