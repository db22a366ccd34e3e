// The in-memory world: boards of tiles and stats, the player's counters and the
// program texts of the world's objects.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/elements.h"
#include "world/world_layout.h"

namespace kelmo {

inline constexpr int kBoardWidth = 60;   // playing area x 1..60
inline constexpr int kBoardHeight = 25;  // playing area y 1..25
inline constexpr int kGridWidth = 62;    // with the border ring at x 0 and 61
inline constexpr int kGridHeight = 27;   // with the border ring at y 0 and 26
inline constexpr int kStatSlots = layout::kMaxStats;
inline constexpr int kMessageTextSize = layout::kMessageSize;

struct Tile {
  uint8_t Element = Empty;
  uint8_t Colour = 0;
};

inline bool operator==(const Tile& a, const Tile& b) {
  return a.Element == b.Element && a.Colour == b.Colour;
}

struct Stat {
  bool Active = false;  // the slot holds a live stat; false: it is free
  uint8_t UnderElement = 0;
  uint8_t UnderColour = 0;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t StepX = 0;
  int16_t StepY = 0;
  uint8_t P1 = 0;
  uint8_t P2 = 0;
  uint8_t P3 = 0;
  int16_t ProgramLength = 0;
  int16_t ProgramPos = 0;
  int16_t ProgramIndex = 0;
  int16_t Cycle = 0;
  int16_t CycleCounter = 0;
};

struct BoardInfo {
  int16_t ExitNorth = 0;
  int16_t ExitEast = 0;
  int16_t ExitSouth = 0;
  int16_t ExitWest = 0;
  std::array<uint8_t, kMessageTextSize> MessageText{};
  int16_t MessageLength = 0;
};

struct Board {
  Tile Tiles[kGridHeight][kGridWidth]{};  // [y][x]
  std::array<Stat, kStatSlots> Stats{};
  BoardInfo Info{};
};

struct World {
  std::vector<Board> Boards;  // index 0 unused; file board k is Boards[k + 1]
  int16_t BoardCount = 0;
  int16_t Ammo = 0;
  int16_t Gems = 0;
  int16_t Score = 0;
  int16_t Torches = 0;
  int16_t Health = 0;
  std::array<bool, 8> Keys{};  // indices 1..7 used; true while that key is held
  int16_t StartBoard = 0;
  int16_t CurrentBoard = 0;
  std::vector<std::string> ProgramTexts{std::string()};
};

// The one world of the run.
extern World gWorld;

// True when b names a board of the world (1..BoardCount).
bool IsBoardIndex(int b);
// True when (x, y) lies inside the tile grid, border ring included.
inline bool InGrid(int x, int y) { return x >= 0 && x < kGridWidth && y >= 0 && y < kGridHeight; }
// True when (x, y) lies inside the playing area.
inline bool InPlayArea(int x, int y) {
  return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight;
}

// Slot of the first live stat on cell (x, y) of board b, or -1.
int16_t FindStatAt(int16_t board, int x, int y);

// The program text of a stat, or the empty text when its index names none.
const std::string& ProgramTextOf(const Stat& stat);

}  // namespace kelmo
