#include <cstdio>
#include <string_view>

#include "board/simulation.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "world/world.h"

namespace kelmo {

SimulationState gSimulation;

namespace {

// Keys sampled for LastKey, the first one held wins.
constexpr uint8_t kKeyPriority[] = {KeyUp, KeyDown, KeyLeft, KeyRight, KeySpace, KeyT};

void ReadKeys(bool titleMode) {
  // Only play keeps taps: the title board's steps read the keys held, as first built.
  if (titleMode && gInput.rules.taps == TapRule::Kept) ForgetTaps();
  gSimulation.LastKey = 0;
  for (const uint8_t key : kKeyPriority) {
    if (StepKeyHeld(key)) {
      gSimulation.LastKey = key;
      ++gSimulation.KeyReads;
      break;
    }
  }
  gSimulation.ShiftHeld = StepShiftHeld(gSimulation.LastKey);
  ForgetTaps();
}

// The timer's countdown; a timer loaded with nothing left to count is already expired.
void MessageTimerTick(int16_t board, Stat& timer, bool titleMode) {
  if (timer.P2 > 0) --timer.P2;
  if (timer.P2 != 0) {
    DrawFlashMessage(board, static_cast<uint8_t>(timer.P2 % 7 + 9));
  } else {
    ClearMessageRow(board, titleMode);
    timer.Active = false;
  }
}

void PusherTick(int16_t board, const Stat& pusher) {
  if (pusher.StepX + pusher.StepY == 0) return;
  if (PushAhead(board, pusher.X, pusher.Y, pusher.StepX, pusher.StepY)) {
    MoveTile(board, pusher.X, pusher.Y, pusher.StepX, pusher.StepY, RedrawBoth);
  }
}

void Dispatch(int16_t board, int16_t slot, bool titleMode) {
  Stat& stat = gWorld.Boards[board].Stats[slot];
  // A stat placed outside the tile grid stands on no tile and so has no behaviour.
  if (!InGrid(stat.X, stat.Y)) return;
  switch (ElementOf(gWorld.Boards[board].Tiles[stat.Y][stat.X].Element).tick) {
    case Tick::MessageTimer: MessageTimerTick(board, stat, titleMode); break;
    case Tick::Player: PlayerTick(board, slot, titleMode); break;
    case Tick::Bomb: BombTick(board, slot, titleMode); break;
    case Tick::Bullet: BulletTick(board, slot, titleMode); break;
    case Tick::Object: RunObject(board, slot); break;
    case Tick::Pusher: PusherTick(board, stat); break;
    case Tick::LionTiger: LionTigerTick(board, slot, titleMode); break;
    case Tick::None: break;
  }
}

}  // namespace

void GameTick(bool titleMode) {
  ReadKeys(titleMode);
  for (int16_t slot = 0; slot < kStatSlots; ++slot) {
    // Looked up afresh for every slot: the player may have switched boards.
    const int16_t board = gWorld.CurrentBoard;
    if (!IsBoardIndex(board)) return;
    Stat& stat = gWorld.Boards[board].Stats[slot];
    if (!stat.Active || stat.Cycle <= 0) continue;
    // A counter loaded at or above its cycle acts now rather than after wrapping round.
    const int counter = stat.CycleCounter + 1;
    if (counter < stat.Cycle) {
      stat.CycleCounter = static_cast<int16_t>(counter);
      continue;
    }
    stat.CycleCounter = 0;
    Dispatch(board, slot, titleMode);
  }
}

void DrawCounter(int32_t row, int16_t value) {
  char text[8];
  const int length = std::snprintf(text, sizeof text, value < 0 ? "%d " : " %d ", value);
  DrawString(73, row, std::string_view(text, static_cast<size_t>(length)), 30);
}

void DrawKeyCell(int k, bool held) {
  if (held) {
    DrawCell(72 + k, kKeysRow, 12, static_cast<uint8_t>(24 + k));
  } else {
    DrawCell(72 + k, kKeysRow, 32, 30);
  }
}

}  // namespace kelmo
