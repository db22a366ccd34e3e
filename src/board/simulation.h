// The board simulation: the game tick and the behaviours of the elements that act.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelmo {

// The cells MoveTile redraws: the one entered, or the one left as well.
enum RedrawMode : uint8_t { RedrawEntered, RedrawBoth };
// Slots 0..149 are the ones shots and message timers may take.
inline constexpr int16_t kCreatableSlots = 150;

struct SimulationState {
  int16_t LastKey = 0;
  bool ShiftHeld = false;
  uint32_t KeyReads = 0;  // game steps that found a key held, counted for scripts
};

extern SimulationState gSimulation;

void GameTick(bool titleMode);

bool PushAhead(int16_t board, int16_t x, int16_t y, int16_t dx, int16_t dy);
void MoveTile(int16_t board, int16_t x, int16_t y, int16_t dx, int16_t dy, RedrawMode redraw);

void PlayerTick(int16_t board, int16_t slot, bool titleMode);
// First free slot below 150, or 150 when there is none.
int16_t FindFreeStat(int16_t board);
void BulletTick(int16_t board, int16_t slot, bool titleMode);
void LionTigerTick(int16_t board, int16_t slot, bool titleMode);
void BombTick(int16_t board, int16_t slot, bool titleMode);

void ShowFlashMessage(std::string_view text, int16_t board);
// How many characters of text a flash message cuts off (0 when it shows it whole).
size_t FlashTextOverflow(std::string_view text);
void DrawFlashMessage(int16_t board, uint8_t colour);
void ClearMessageRow(int16_t board, bool titleMode);
// First slot below 150 that is free or holds a timer (X = 0), or 150 when there is none.
int16_t FindTimerSlot(int16_t board);

// The key (1..7) a key tile gives or a door tile takes, from its colour; 0 for none.
inline int KeyOfKeyTile(uint8_t colour) { return colour & 7; }
inline int KeyOfDoorTile(uint8_t colour) { return (colour & 112) / 16; }

// Sidebar counter value: a blank (or minus), the digits, a blank, at column 73 of the row.
void DrawCounter(int32_t row, int16_t value);
// Sidebar key cell of key k (1..7) on the keys row: the key in its colour, or a blank.
void DrawKeyCell(int k, bool held);

// Sidebar rows of the counters.
inline constexpr int32_t kHealthRow = 7;
inline constexpr int32_t kAmmoRow = 8;
inline constexpr int32_t kTorchesRow = 9;
inline constexpr int32_t kGemsRow = 10;
inline constexpr int32_t kScoreRow = 11;
inline constexpr int32_t kKeysRow = 12;

// counter + amount, held at 32767 instead of wrapping to negative.
inline int16_t SaturatingAdd(int16_t counter, int amount) {
  const int sum = counter + amount;
  return static_cast<int16_t>(sum > 32767 ? 32767 : sum);
}

}  // namespace kelmo
