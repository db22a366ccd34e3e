#include "board/board_view.h"

namespace kelmo {
Appearance TileAppearance(int16_t, int16_t, int16_t, int16_t) { return {32, 15}; }
void DrawTile(int16_t, int16_t, int16_t, int16_t) {}
void DrawBoard(int16_t, int16_t) {}
}  // namespace kelmo
