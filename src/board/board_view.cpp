#include "board/board_view.h"

#include <array>

#include "display/text_screen.h"
#include "world/world.h"

namespace kelmo {
namespace {

// Line walls by neighbour mask: 1 left, 2 right, 4 above, 8 below.
constexpr std::array<uint8_t, 16> kLineTable = {46,  181, 198, 205, 208, 188, 200, 202,
                                                210, 187, 201, 203, 186, 185, 204, 206};
// Bomb countdown: an unlit bomb, then the digits 1 to 9.
constexpr std::array<uint8_t, 10> kDigitTable = {11, 49, 50, 51, 52, 53, 54, 55, 56, 57};
constexpr uint8_t kArrowRight = 16, kArrowLeft = 17, kArrowUp = 30, kArrowDown = 31;

// Character of an element that looks at nothing but its code; an unknown code is its own character.
uint8_t FixedCharacter(uint8_t element) {
  switch (element) {
    case BoardEdge: case MessageTimer: case Invisible: return 32;
    case Ammo: return 132;
    case Torch: return 190;
    case Gem: return 4;
    case Key: return 12;
    case Door: return 10;
    case Passage: return 45;
    case Duplicator: return 79;
    case Energizer: return 127;
    case Bullet: return 248;
    case Water: return 176;
    case Forest: case Normal: case Fake: return 178;
    case Solid: return 219;
    case Breakable: return 177;
    case Boulder: return 254;
    case SliderNS: return 18;
    case SliderEW: return 29;
    case BlinkWall: return 206;
    case Transporter: return 41;
    case Ricochet: case Slime: return 42;
    case BlinkRayH: return 205;
    case Bear: return 153;
    case Ruffian: return 5;
    case Shark: return 94;
    case Lion: return 234;
    case Tiger: return 227;
    case BlinkRayV: return 186;
    case CentipedeHead: return 233;
    case CentipedeSegment: return 79;
    default: return element;
  }
}

bool IsLineAt(const Board& b, int x, int y) { return InGrid(x, y) && b.Tiles[y][x].Element == Line; }

// The stat standing on a cell, when it is not the player's slot 0.
const Stat* CellStat(int16_t board, int x, int y) {
  const int16_t s = FindStatAt(board, x, y);
  return s >= 1 ? &gWorld.Boards[board].Stats[s] : nullptr;
}

}  // namespace

Appearance OwnAppearance(Tile t, int16_t titleMode) {
  switch (t.Element) {
    case Empty: return {32, 15};
    case Scroll: return {232, 15};
    case BlinkWall: return {206, 7};
    case Player: return titleMode == -1 ? Appearance{32, 7} : Appearance{2, 31};
    case TextBlue: return {t.Colour, 31};
    case TextGreen: return {t.Colour, 47};
    case TextCyan: return {t.Colour, 63};
    case TextRed: return {t.Colour, 79};
    case TextPurple: return {t.Colour, 95};
    case TextYellow: return {t.Colour, 111};
    case TextWhite: return {t.Colour, 15};
    default: return {FixedCharacter(t.Element), t.Colour};
  }
}

Appearance TileAppearance(int16_t board, int16_t x, int16_t y, int16_t titleMode) {
  if (!IsBoardIndex(board) || !InGrid(x, y)) return {32, 15};
  const Board& b = gWorld.Boards[board];
  const Tile t = b.Tiles[y][x];
  switch (t.Element) {
    case Bomb: {
      const Stat* s = CellStat(board, x, y);
      // A countdown above 9 only comes from a file; it shows as an unlit bomb until it reaches 9.
      const uint8_t c = s != nullptr && s->P1 < kDigitTable.size() ? kDigitTable[s->P1] : 11;
      return {c, t.Colour};
    }
    case Object: {
      const Stat* s = CellStat(board, x, y);
      return {s != nullptr ? s->P1 : uint8_t{1}, t.Colour};
    }
    case Pusher: {
      const Stat* s = CellStat(board, x, y);
      uint8_t c = kArrowRight;
      if (s != nullptr) {
        if (s->StepX != 0) c = s->StepX > 0 ? kArrowRight : kArrowLeft;
        else c = s->StepY > 0 ? kArrowDown : kArrowUp;
      }
      return {c, t.Colour};
    }
    case Line: {
      const int mask = (IsLineAt(b, x - 1, y) ? 1 : 0) + (IsLineAt(b, x + 1, y) ? 2 : 0) +
                       (IsLineAt(b, x, y - 1) ? 4 : 0) + (IsLineAt(b, x, y + 1) ? 8 : 0);
      return {kLineTable[mask], t.Colour};
    }
    default: return OwnAppearance(t, titleMode);
  }
}

void DrawTile(int16_t board, int16_t x, int16_t y, int16_t titleMode) {
  // Border cells are not on the screen: column 61 is the sidebar's.
  if (!InPlayArea(x, y)) return;
  const Appearance a = TileAppearance(board, x, y, titleMode);
  DrawCell(x, y, a.character, a.attribute);
}

void DrawBoard(int16_t board, int16_t titleMode) {
  for (int16_t x = 1; x <= kBoardWidth; ++x) {
    for (int16_t y = 1; y <= kBoardHeight; ++y) DrawTile(board, x, y, titleMode);
  }
}

}  // namespace kelmo
