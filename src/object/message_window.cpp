#include <string>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "display/text_window.h"
#include "input/input.h"
#include "object/object.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace kelmo {

namespace {

constexpr int kOptionColumn = 12; // where an option's text starts
constexpr int kOptionWidth = 41;
constexpr uint8_t kWhiteColour = 31;
constexpr int32_t kPresentInterval = 150;

// Text cut or padded with blanks to exactly width characters.
std::string Fit(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// An object whose program starts with "@NAME" titles its messages NAME.
void DrawFrame(int16_t board, int16_t slot) {
  const Stat* stat = StatOf(board, slot);
  const ProgramView program = stat != nullptr ? ProgramOf(*stat) : ProgramView{};
  if (program.At(1) != '@') {
    DrawWindowFrame("           Object Message");
    return;
  }
  const int cr = program.Find(CR, 1);
  DrawWindowFrame(cr >= 3 ? program.Slice(2, cr) : std::string_view());
}

void DrawMessageRow(int row, int line) {
  const int count = gObject.MessageLineCount;
  if (line == 0 || line == count + 1) {
    DrawWindowEndMarker(row);
    return;
  }
  if (line < 0 || line > count) {
    DrawString(kWindowTextColumn, row, std::string(kWindowWidth, ' '), kWindowTextAttr);
    return;
  }
  const std::string& text = gObject.MessageLines[line];
  if (!text.empty() && text[0] == '!') {
    const size_t semicolon = text.find(';');
    const std::string shown = semicolon == std::string::npos ? text : text.substr(semicolon + 1) + " ";
    DrawString(kWindowTextColumn, row, "  \x10 ", kWindowPointerAttr);
    DrawString(kOptionColumn, row, Fit(shown, kOptionWidth), kWhiteColour);
  } else if (!text.empty() && text[0] == '$') {
    DrawString(kWindowTextColumn, row, Fit("  " + text.substr(1), kWindowWidth), kWhiteColour);
  } else {
    DrawString(kWindowTextColumn, row, Fit("  " + text, kWindowWidth), kWindowTextAttr);
  }
}

void DrawMessageRows(int top) {
  for (int row = kWindowFirstRow; row <= kWindowLastRow; ++row) {
    DrawMessageRow(row, row - kWindowSelectionRow + top);
  }
  DrawWindowPointers();
}

}  // namespace

size_t WindowLineOverflow(std::string_view line) {
  size_t shown = line.size(), room = kWindowWidth - 2;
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
  // Under the mend a key still down from before the window opened closes it only once it
  // has been let go and pressed again.
  const bool waitForNewPress = gInput.rules.windowWaitsForNewPress;
  bool enterCounts = !(waitForNewPress && KeyHeld(KeyEnter));
  bool escapeCounts = !(waitForNewPress && KeyHeld(KeyEscape));
  const auto escapeDown = [&] { return escapeCounts && KeyHeld(KeyEscape); };
  while (!escapeDown() && !(enterCounts && KeyHeld(KeyEnter))) {
    IdleUntil(static_cast<int32_t>(static_cast<uint32_t>(stamp) + kPresentInterval + 1));
    PollKeyboard();
    enterCounts = enterCounts || !KeyHeld(KeyEnter);
    escapeCounts = escapeCounts || !KeyHeld(KeyEscape);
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
  if (top <= gObject.MessageLineCount && !chosen.empty() && chosen[0] == '!' && !escapeDown()) {
    const size_t semicolon = chosen.find(';');
    if (semicolon != std::string::npos && semicolon >= 2) {
      SendLabel(board, slot, std::string_view(chosen).substr(1, semicolon - 1));
    }
  }
  for (int16_t x = kWindowLeft; x <= kWindowRight; ++x) {
    for (int16_t y = kWindowTop; y <= kWindowBottom; ++y) DrawTile(board, x, y, 0);
  }
}

}  // namespace kelmo
