/*
 * Drives the platform that runs without a display, where time, input and pictures come from a
 * script. Each Yield runs the commands that are due, moves the clock on and returns a window
 * event, so the tests count Yield calls to know the script time. Keys, pointer events and the two
 * buffers are then read back through the platform's own calls. The last test checks the text form
 * of a screen by itself.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <vector>


#include "capture/screen_text.h"
#include "support/captured_pictures.h"

namespace kelmo {
namespace {

// Mode first, then the flip chain, then the keyboard. The 640 by 350 picture carries 80 by 25
// character cells, which the tests address from 1.
HeadlessPlatform MakeReady() {
  HeadlessConfig config;
  HeadlessPlatform p(config);
  p.SetMode(640, 350, 32);
  p.CreateFlipChain();
  p.OpenKeyboard();
  return p;
}

TEST(HeadlessPlatform, ClockAdvancesOneMillisecondPerYieldAndWraps) {
  HeadlessConfig config;
  config.startTick = INT32_MAX - 1;
  HeadlessPlatform p(config);
  EXPECT_EQ(p.TickCount(), INT32_MAX - 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.Yield(), WindowEvent::None);
  // From INT32_MAX - 1, three yields pass through INT32_MAX and INT32_MIN to INT32_MIN + 1.
  EXPECT_EQ(p.TickCount(), INT32_MIN + 1);
  EXPECT_EQ(p.TickCount(), INT32_MIN + 1);  // reading the clock does not move it
}

TEST(HeadlessPlatform, ScriptRunsDueCommandsInsideYieldThenCloses) {
  HeadlessPlatform p = MakeReady();
  // The waits add up: Q goes down at 3, goes up at 5 together with the click, and the script ends
  // at 7. The first Yield runs time 0, so the command due at 3 takes effect in the fourth call.
  p.SetScript(ParseScript("wait 3\ndown Q\nwait 2\nup Q\nclick\nwait 2\n").commands);
  uint8_t keys[256];
  auto held = [&] {
    p.ReadKeyboard(keys);
    // The slot that Q sets in the key table; it reads 128 while the key is held and 0 otherwise.
    return keys[16];
  };
  EXPECT_EQ(p.Yield(), WindowEvent::None);  // script time 0
  EXPECT_EQ(p.Yield(), WindowEvent::None);  // 1
  EXPECT_EQ(p.Yield(), WindowEvent::None);  // 2
  EXPECT_EQ(held(), 0);
  EXPECT_EQ(p.Yield(), WindowEvent::None);  // 3: Q goes down
  EXPECT_EQ(held(), 128);
  EXPECT_EQ(p.Yield(), WindowEvent::None);  // 4
  EXPECT_EQ(held(), 128);
  EXPECT_EQ(p.Yield(), WindowEvent::MousePress);  // 5: Q up, then the click
  EXPECT_EQ(held(), 0);
  EXPECT_FALSE(p.ScriptFinished());
  EXPECT_EQ(p.Yield(), WindowEvent::None);  // 6: the final wait runs to 7
  EXPECT_EQ(p.Yield(), WindowEvent::Close);
  EXPECT_EQ(p.Yield(), WindowEvent::Close);
}

// A click on a cell is the player's click (a MousePress) unless the editor reads the
// pointer: then it is a press and a release for TakePointer and no MousePress.
TEST(HeadlessPlatform, PointerCommandsAreClicksForThePlayerAndEventsForTheEditor) {
  for (const bool editing : {false, true}) {
    HeadlessPlatform p = MakeReady();
    p.SetEditing(editing);
    p.SetScript(ParseScript("click 5 6\ndrag 2 3 40 20\n").commands);
    std::vector<WindowEvent> events;
    // More calls than the script needs, since the end is reached in the third; the timing is the
    // same in both modes.
    for (int i = 0; i < 6; ++i) events.push_back(p.Yield());
    std::vector<PointerEvent> taken;
    // Drains the queue, as TakePointer returns false once nothing is left. For the player it must
    // be empty from the start.
    for (PointerEvent e; p.TakePointer(e);) taken.push_back(e);
    const WindowEvent press = editing ? WindowEvent::None : WindowEvent::MousePress;
    EXPECT_EQ(events[0], press) << editing;  // the click's press
    EXPECT_EQ(events[1], press) << editing;  // its release, then the drag's press
    EXPECT_EQ(events[2], WindowEvent::Close) << editing;  // the drag's move and release, then the end
    using A = PointerAction;
    const std::vector<PointerEvent> want =
        editing ? std::vector<PointerEvent>{{A::Press, 5, 6, kPointerLeft, 0},
                                            {A::Release, 5, 6, kPointerLeft, 0},
                                            {A::Press, 2, 3, kPointerLeft, 0},
                                            {A::Move, 40, 20, kPointerLeft, 0},
                                            {A::Release, 40, 20, kPointerLeft, 0}}
                : std::vector<PointerEvent>{};
    EXPECT_EQ(taken, want) << editing;
  }
}

TEST(HeadlessPlatform, FlipSwapsPixelsAndCellsKeepingBufferAddresses) {
  HeadlessPlatform p = MakeReady();
  Surface* front = p.FrontBuffer();
  Surface* back = p.BackBuffer();
  back->SetPixel(3, 4, 0xFFFFFF);
  back->SetCell(2, 1, 'A', 0x1F);
  front->SetPixel(5, 6, 0x0000AA);
  front->SetCell(80, 25, 'B', 0x8E);
  // The contents change places while both Surface addresses stay, so a caller may keep its
  // pointers across a flip. Pixels count from 0 but cells from 1: cell 80,25 is index 24 * 80 +
  // 79.
  ASSERT_TRUE(p.Flip());
  EXPECT_EQ(p.FrontBuffer(), front);
  EXPECT_EQ(p.BackBuffer(), back);
  EXPECT_EQ(front->Pixel(3, 4), 0xFFFFFFu);
  // The front's old pixel has moved to the back, not been copied, so black from the other buffer
  // is found here.
  EXPECT_EQ(front->Pixel(5, 6), 0u);
  EXPECT_EQ(front->cellChar[1], 'A');
  EXPECT_EQ(front->cellAttr[1], 0x1F);
  EXPECT_EQ(back->Pixel(5, 6), 0x0000AAu);
  EXPECT_EQ(back->cellChar[24 * 80 + 79], 'B');
  EXPECT_EQ(back->cellAttr[24 * 80 + 79], 0x8E);
  EXPECT_EQ(back->cellChar[1], 0);
}

TEST(HeadlessPlatform, ScreenCommandCapturesTheFrontBuffer) {
  CapturedPictures captured;
  HeadlessConfig config;
  // The receiver of the pictures is set before the platform is built from the config, which is why
  // MakeReady is not used here.
  config.pictures = &captured;
  HeadlessPlatform p(config);
  p.SetMode(640, 350, 32);
  p.CreateFlipChain();
  p.SetScript(ParseScript("screen before\nwait 1\nscreen after\n").commands);
  p.BackBuffer()->SetCell(1, 1, 'X', 7);
  // Runs "screen before" while the X is still only in the back buffer. The flip comes between the
  // two yields, so "after" is the first picture to show it.
  p.Yield();
  p.Flip();
  p.Yield();
  ASSERT_EQ(captured.pictures.size(), 2u);
  EXPECT_EQ(captured.pictures.at("before").cellChar[0], 0);
  EXPECT_EQ(captured.pictures.at("after").cellChar[0], 'X');
  EXPECT_TRUE(p.WriteErrors().empty());
}

TEST(ScreenText, RowsInUtf8ThenHexAttributes) {
  Surface s;
  s.Allocate(640, 350);
  s.SetCell(1, 1, 1, 0x1F);
  s.SetCell(2, 1, 7, 0x8E);
  s.SetCell(3, 1, 205, 0xF0);
  s.SetCell(4, 1, 255, 0x00);
  s.SetCell(5, 1, 'k', 0x0A);
  s.SetCell(80, 25, 176, 0xAB);
  s.SetCell(1, 26, 'Z', 0xFF);  // below the 25 rows: not written
  const std::string text = ScreenText(s);

  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t nl = text.find('\n', at);
    ASSERT_NE(nl, std::string::npos) << "every line ends with a newline";
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  // 25 rows of text, an empty line and 25 rows of attributes.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "\u263A\u2022\u2550\u00A0k" + std::string(75, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "\u2591");
  EXPECT_EQ(lines[25], "");
  // Two hex digits a cell: the five cells set give 10 digits, and the 75 untouched ones give 150
  // zeros. Untouched cells appear as spaces in the text rows.
  EXPECT_EQ(lines[26], "1f8ef0000a" + std::string(150, '0'));
  EXPECT_EQ(lines[50], std::string(158, '0') + "ab");
  for (int i = 26; i < 51; ++i) EXPECT_EQ(lines[i].size(), 160u);
}

}  // namespace
}  // namespace kelmo
