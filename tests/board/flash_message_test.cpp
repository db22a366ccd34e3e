/*
 * Tests how ShowFlashMessage stores a message in the board's info and starts a countdown stat for
 * it at cell (0, 0). The slot comes from FindTimerSlot, and Ticks then runs the countdown until
 * the stat goes inactive.
 */
#include <string>

#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using FlashMessageTest = SimTest;

std::string Stored() {
  const auto& text = BoardAt(1).Info.MessageText;
  // Copies the whole field, not just MessageLength characters, so the trailing padding is compared
  // too.
  return std::string(text.begin(), text.end());
}

TEST_F(FlashMessageTest, StoredTextAndLength) {
  struct Case {
    std::string text;
    int16_t length;
    std::string stored;
  };
  const std::string s55(55, 'x');
  const std::string s56 = std::string(55, 'y') + "z";
  // Up to 55 characters get a space on each side, so the length is size + 2. Longer text loses the
  // leading space and is cut to 55 plus three spaces, length 58.
  const Case cases[] = {
      {"abc", 5, " abc" + std::string(54, ' ')},
      {"", 2, std::string(58, ' ')},
      {s55, 57, " " + s55 + "  "},
      {s56, 58, std::string(55, 'y') + "   "},
      {std::string(300, 'q'), 58, std::string(55, 'q') + "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    MakeTestWorld(1);
    ShowFlashMessage(c.text, 1);
    EXPECT_EQ(BoardAt(1).Info.MessageLength, c.length);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(TileAt(1, 0, 0), (Tile{MessageTimer, 0}));
    const Stat& timer = BoardAt(1).Stats[1];
    EXPECT_TRUE(timer.Active);
    EXPECT_EQ(timer.X, 0);
    EXPECT_EQ(timer.Y, 0);
    EXPECT_EQ(timer.P2, 31);
    EXPECT_EQ(timer.Cycle, 1);
  }
}

TEST_F(FlashMessageTest, TimerSlotIsReusedOrTheLowestFree) {
  Board& b = BoardAt(1);
  PutStat(1, 1, 5, 5, Boulder).Cycle = 0;
  ShowFlashMessage("first", 1);
  ASSERT_TRUE(b.Stats[2].Active);
  Ticks(10);
  EXPECT_EQ(b.Stats[2].P2, 21);
  // A second message while the first runs restarts the same timer.
  ShowFlashMessage("second", 1);
  EXPECT_EQ(b.Stats[2].P2, 31);
  EXPECT_FALSE(b.Stats[3].Active);
}

TEST_F(FlashMessageTest, TwoTimersWhenALowerSlotIsFree) {
  Board& b = BoardAt(1);
  PutStat(1, 1, 5, 5, Boulder).Cycle = 0;
  ShowFlashMessage("first", 1);
  Ticks(10);
  // The search takes the lowest slot that is free or holds a timer, so slot 1 now wins over the
  // timer running in slot 2.
  b.Stats[1].Active = false;
  ShowFlashMessage("second", 1);
  EXPECT_EQ(b.Stats[1].P2, 31);
  EXPECT_EQ(b.Stats[2].P2, 21);
  // Slot 2 goes from 21 to 0 and expires, slot 1 from 31 to 10.
  Ticks(21);
  EXPECT_FALSE(b.Stats[2].Active);
  EXPECT_TRUE(b.Stats[1].Active);
  EXPECT_EQ(b.Stats[1].P2, 10);
  Ticks(10);
  EXPECT_FALSE(b.Stats[1].Active);
}

TEST_F(FlashMessageTest, NoSlotBelow150StartsNothing) {
  Board& b = BoardAt(1);
  for (int slot = 1; slot < 150; ++slot) {
    b.Stats[slot].Active = true;
    // A nonzero X keeps these active slots from passing as timers.
    b.Stats[slot].X = 3;
  }
  Stat& keep = PutStat(1, 150, 7, 7, Boulder);
  // 150 means no slot was found, so the stat there must stay untouched.
  EXPECT_EQ(FindTimerSlot(1), 150);
  ShowFlashMessage("nowhere", 1);
  EXPECT_EQ(b.Info.MessageLength, 0);
  EXPECT_EQ(keep.X, 7);
  EXPECT_EQ(TileAt(1, 0, 0).Element, BoardEdge);
  b.Stats[40].X = 0;  // a timer standing at x = 0 is reused
  EXPECT_EQ(FindTimerSlot(1), 40);
}

}  // namespace
}  // namespace kelmo::test
