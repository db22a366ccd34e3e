/*
 * Builds small worlds in the global game state and reads back what was drawn. MakeTestWorld
 * replaces that state first; tiles, stats and held keys are then laid on top, Ticks runs the game,
 * and Drawn and DrawnText search the cells the text screen has pending.
 */
#include "sim_fixture.h"

#include "board/random.h"
#include "display/text_screen.h"
#include "input/input.h"

namespace kelmo::test {

void MakeTestWorld(int boards) {
  gWorld = World{};
  gWorld.BoardCount = static_cast<int16_t>(boards);
  // One more than the count, since boards are numbered from 1: three boards need indices 0 to 3.
  gWorld.Boards.resize(static_cast<size_t>(boards) + 1);
  for (int i = 1; i <= boards; ++i) {
    Board& b = gWorld.Boards[i];
    for (int y = 0; y < kGridHeight; ++y) {
      for (int x = 0; x < kGridWidth; ++x) {
        b.Tiles[y][x] = InPlayArea(x, y) ? Tile{Empty, 0} : Tile{BoardEdge, 0x1F};
      }
    }
    // Has to follow the tile loop, which would overwrite the player's tile with Empty.
    PutStat(static_cast<int16_t>(i), 0, kPlayerX, kPlayerY, Player, 31);
  }
  gWorld.CurrentBoard = 1;
  gSimulation = SimulationState{};
  Hold({});
  SeedRandom(1);
  ForgetDrawing();
}

Board& BoardAt(int16_t board) { return gWorld.Boards.at(board); }

Tile& TileAt(int16_t board, int x, int y) { return BoardAt(board).Tiles[y][x]; }

void Put(int16_t board, int x, int y, uint8_t element, uint8_t colour) {
  TileAt(board, x, y) = Tile{element, colour};
}

Stat& PutStat(int16_t board, int16_t slot, int x, int y, uint8_t element, uint8_t colour) {
  Put(board, x, y, element, colour);
  Stat& s = BoardAt(board).Stats[slot];
  s = Stat{};
  s.Active = true;
  s.X = static_cast<int16_t>(x);
  s.Y = static_cast<int16_t>(y);
  s.Cycle = 1;
  return s;
}

void PlacePlayer(int16_t board, int x, int y) {
  Stat& p = BoardAt(board).Stats[0];
  // Clearing comes before writing for the case where the target is the cell the player already
  // stands on: the other order would erase the player.
  Put(board, p.X, p.Y, Empty, 0);
  p.X = static_cast<int16_t>(x);
  p.Y = static_cast<int16_t>(y);
  Put(board, x, y, Player, 31);
}

void Hold(std::initializer_list<uint8_t> keys) {
  for (auto& k : gInput.KeyState) k = 0;
  for (uint8_t k : keys) gInput.KeyState[k] = 128;
}

void Ticks(int count, bool titleMode) {
  for (int i = 0; i < count; ++i) GameTick(titleMode);
}

DrawnCell Drawn(int column, int row) {
  // Newest first, so a cell drawn twice gives its latest character.
  for (int i = gTextScreen.PendingCount - 1; i >= 0; --i) {
    const PendingCell& c = gTextScreen.PendingCells[i];
    if (c.column == column && c.row == row) return {true, c.character, c.attribute};
  }
  return {};
}

std::string DrawnText(int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) {
    const DrawnCell c = Drawn(column + i, row);
    text += c.drawn ? static_cast<char>(c.character) : '?';
  }
  return text;
}

void ForgetDrawing() {
  gTextScreen.PendingCount = 0;
  gTextScreen.PendingOverflow = false;
}

}  // namespace kelmo::test
