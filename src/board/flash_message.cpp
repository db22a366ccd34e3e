/*
 * Shows a line of text on row 25 of a board for a limited time. ShowFlashMessage stores the text
 * in the board's Info and starts a timer stat; GameTick counts that down, calling DrawFlashMessage
 * until it expires and ClearMessageRow then.
 */
#include <algorithm>
#include <string_view>

#include "board/board_view.h"
#include "board/simulation.h"
#include "display/text_screen.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr int32_t kMessageRow = 25;
// The countdown drops before it is tested, so the text is drawn on 30 ticks and cleared on the
// 31st.
constexpr uint8_t kTimerTicks = 31;
// Texts of this length or more lose their leading blank and are cut.
constexpr size_t kLongText = 56;
constexpr size_t kCutLength = 55;

}  // namespace

int16_t FindTimerSlot(int16_t board) {
  if (!IsBoardIndex(board)) return kCreatableSlots;
  const auto& stats = gWorld.Boards[board].Stats;
  for (int16_t slot = 0; slot < kCreatableSlots; ++slot) {
    // An active stat at X 0 counts as available, so a new message can take over a running timer.
    if (!stats[slot].Active || stats[slot].X == 0) return slot;
  }
  return kCreatableSlots;
}

// With no slot below 150 to hold a timer the message is not started at all, rather
// than overwriting the stat in slot 150.
void ShowFlashMessage(std::string_view text, int16_t board) {
  if (!IsBoardIndex(board)) return;
  const int16_t slot = FindTimerSlot(board);
  if (slot >= kCreatableSlots) return;
  Board& b = gWorld.Boards[board];
  BoardInfo& info = b.Info;
  const int16_t oldLength = info.MessageLength;

  info.MessageText.fill(' ');
  if (text.size() < kLongText) {
    std::copy(text.begin(), text.end(), info.MessageText.begin() + 1);
  } else {
    std::copy_n(text.begin(), kCutLength, info.MessageText.begin());
  }
  // Counts a blank on either side: 10 characters give 12, drawn from column 24.
  info.MessageLength = static_cast<int16_t>(std::min<size_t>(text.size() + 2, kMessageTextSize));

  b.Tiles[0][0] = Tile{MessageTimer, 0};
  Stat timer{};
  timer.Active = true;
  timer.P2 = kTimerTicks;
  timer.Cycle = 1;
  b.Stats[slot] = timer;

  // Text is centred, so a shorter message would leave both ends of the longer one showing.
  if (info.MessageLength < oldLength) ClearMessageRow(board, false);
}

size_t FlashTextOverflow(std::string_view text) {
  // A text of 60 characters loses 5.
  return text.size() < kLongText ? 0 : text.size() - kCutLength;
}

void DrawFlashMessage(int16_t board, uint8_t colour) {
  if (!IsBoardIndex(board)) return;
  const BoardInfo& info = gWorld.Boards[board].Info;
  const int length = std::clamp<int>(info.MessageLength, 0, kMessageTextSize);
  const std::string_view shown(reinterpret_cast<const char*>(info.MessageText.data()),
                               static_cast<size_t>(length));
  DrawString(30 - length / 2, kMessageRow, shown, colour);
}

void ClearMessageRow(int16_t board, bool titleMode) {
  for (int16_t x = 1; x <= kBoardWidth - 1; ++x) DrawTile(board, x, kMessageRow, titleMode);
}

}  // namespace kelmo
