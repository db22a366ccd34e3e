// The board simulation: the game tick and the behaviours of the elements that act.
#pragma once
#include <cstdint>
#include <string_view>

namespace kelmo {

inline constexpr int16_t RedrawBoth = -1;

struct SimulationState {
  int LastKey = 0;
  int16_t ShiftHeld = 0;
};

extern SimulationState gSimulation;

void GameTick(int32_t titleMode);

bool PushAhead(int16_t board, int16_t x, int16_t y, int16_t dx, int16_t dy);
void MoveTile(int16_t board, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t redraw);

void PlayerTick(int16_t board, int16_t slot, int16_t titleMode);
int16_t FindFreeStat(int16_t board);
void BulletTick(int16_t board, int16_t slot, int16_t titleMode);
void LionTigerTick(int16_t board, int16_t slot, int16_t titleMode);
void BombTick(int16_t board, int16_t slot, int16_t titleMode);

void ShowFlashMessage(std::string_view text, int16_t board);
void DrawFlashMessage(int16_t board, uint8_t colour);
void ClearMessageRow(int16_t board, int16_t titleMode);
int16_t FindTimerSlot(int16_t board);

// Sidebar counter value: a blank (or minus), the digits, a blank, at column 73 of the row.
void DrawCounter(int32_t row, int16_t value);

}  // namespace kelmo
