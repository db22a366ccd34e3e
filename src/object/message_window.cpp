#include <string>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace kelmo {

namespace {

constexpr int kLeft = 6;          // screen column of the frame's left edge
constexpr int kTextColumn = 8;    // first column inside the frame
constexpr int kWidth = 45;        // characters inside the frame
constexpr int kRightSide = 53;    // the frame's right side
constexpr int kOptionColumn = 12; // where an option's text starts
constexpr int kOptionWidth = 41;
constexpr int kTitleRow = 5;
constexpr int kFirstRow = 7;
constexpr int kLastRow = 20;
constexpr int kSelectionRow = 13;
constexpr uint8_t kFrameColour = 15;
constexpr uint8_t kTextColour = 30;
constexpr uint8_t kWhiteColour = 31;
constexpr uint8_t kPointerColour = 28;
constexpr int32_t kPresentInterval = 150;

// Text cut or padded with blanks to exactly width characters.
std::string Fit(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// A horizontal rule of the frame: its ends around 45 double lines.
std::string Rule(std::string_view left, std::string_view right) {
  return std::string(left) + std::string(kWidth, '\xCD') + std::string(right);
}

void DrawFrame(int16_t board, int16_t slot) {
  DrawString(kLeft, 4, Rule("\xC6\xD1", "\xD1\xB5"), kFrameColour);
  DrawString(kLeft, 6, Rule(" \xC6", "\xB5 "), kFrameColour);
  DrawString(kLeft, 21, Rule("\xC6\xCF", "\xCF\xB5"), kFrameColour);
  for (int row = kTitleRow; row <= kLastRow; ++row) {
    if (row == 6) continue;
    DrawString(kLeft, row, " \xB3", kFrameColour);
    DrawString(kRightSide, row, "\xB3 ", kFrameColour);
  }

  const Stat* stat = StatOf(board, slot);
  const ProgramView program = stat != nullptr ? ProgramOf(*stat) : ProgramView{};
  if (program.At(1) == '@') {
    DrawString(kTextColumn, kTitleRow, std::string(kWidth, ' '), kTextColour);
    const int cr = program.Find(CR, 1);
    if (cr >= 3) DrawString(kTextColumn, kTitleRow, program.Slice(2, cr).substr(0, kWidth), kTextColour);
  } else {
    DrawString(kTextColumn, kTitleRow, "           Object Message                    ", kTextColour);
  }
}

void DrawMessageRow(int row, int line) {
  const int count = gObject.MessageLineCount;
  if (line == 0 || line == count + 1) {
    std::string bullets;
    for (int i = 0; i < 9; ++i) bullets += "    \x07";
    DrawString(kTextColumn, row, bullets, kTextColour);
    return;
  }
  if (line < 0 || line > count) {
    DrawString(kTextColumn, row, std::string(kWidth, ' '), kTextColour);
    return;
  }
  const std::string& text = gObject.MessageLines[line];
  if (!text.empty() && text[0] == '!') {
    const size_t semicolon = text.find(';');
    const std::string shown = semicolon == std::string::npos ? text : text.substr(semicolon + 1) + " ";
    DrawString(kTextColumn, row, "  \x10 ", kPointerColour);
    DrawString(kOptionColumn, row, Fit(shown, kOptionWidth), kWhiteColour);
  } else if (!text.empty() && text[0] == '$') {
    DrawString(kTextColumn, row, Fit("  " + text.substr(1), kWidth), kWhiteColour);
  } else {
    DrawString(kTextColumn, row, Fit("  " + text, kWidth), kTextColour);
  }
}

void DrawMessageRows(int top) {
  for (int row = kFirstRow; row <= kLastRow; ++row) DrawMessageRow(row, row - kSelectionRow + top);
  DrawCell(kTextColumn, kSelectionRow, 175, kPointerColour);
  DrawCell(kRightSide - 1, kSelectionRow, 174, kPointerColour);
}

}  // namespace

size_t WindowLineOverflow(std::string_view line) {
  size_t shown = line.size(), room = kWidth - 2;
  if (!line.empty() && line[0] == '!') {
    const size_t semicolon = line.find(';');
    shown = semicolon == std::string_view::npos ? line.size() : line.size() - semicolon - 1;
    room = kOptionWidth - 1;  // the option is drawn with a blank after it
  } else if (!line.empty() && line[0] == '$') {
    shown = line.size() - 1;
  }
  return shown > room ? shown - room : 0;
}

void ShowObjectMessage(int16_t board, int16_t slot) {
  DrawFrame(board, slot);
  int top = 1;
  bool redraw = true;
  int32_t stamp = ThePlatform().TickCount();
  while (!KeyHeld(KeyEscape) && !KeyHeld(KeyEnter)) {
    YieldToSystem();
    PollKeyboard();
    if (redraw) {
      redraw = false;
      DrawMessageRows(top);
      WaitKeyRelease(KeyUp);
      WaitKeyRelease(KeyDown);
    }
    const int32_t now = ThePlatform().TickCount();
    if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(stamp)) > kPresentInterval) {
      stamp = static_cast<int32_t>(static_cast<uint32_t>(stamp) + kPresentInterval);
      PresentFrame();
    }
    if (top > 1 && KeyHeld(KeyUp)) {
      top -= 1;
      redraw = true;
    }
    if (top < gObject.MessageLineCount && KeyHeld(KeyDown)) {
      top += 1;
      redraw = true;
    }
  }

  // The keys that scrolled the window are not taps for the next step.
  ForgetTaps();
  const std::string& chosen = gObject.MessageLines[top];
  if (top <= gObject.MessageLineCount && !chosen.empty() && chosen[0] == '!' && !KeyHeld(KeyEscape)) {
    const size_t semicolon = chosen.find(';');
    if (semicolon != std::string::npos && semicolon >= 2) {
      SendLabel(board, slot, std::string_view(chosen).substr(1, semicolon - 1));
    }
  }
  for (int16_t x = 6; x <= 54; ++x) {
    for (int16_t y = 4; y <= 21; ++y) DrawTile(board, x, y, 0);
  }
}

}  // namespace kelmo
