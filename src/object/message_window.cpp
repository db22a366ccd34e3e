/*
 * Shows the lines an object gathered in its turn as a scrolling window over the board, and on
 * closing sends the label of the selected choice. ShowObjectMessage keeps its own loop of idling,
 * polling, drawing and presenting until Enter or Escape counts as down. Drawing, choosing and
 * measuring a line all go through ReadMessageLine, so they agree on what is a choice and what is
 * shown.
 */
#include <string>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "display/text_window.h"
#include "input/input.h"
#include "object/object.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "platform/screen.h"

namespace kelmo {

namespace {

constexpr int kOptionColumn = 12; // where an option's text starts
constexpr int kOptionWidth = 41;
constexpr uint8_t kWhiteColour = 31;
constexpr int32_t kPresentInterval = kStepPeriodMs;

// Text cut or padded with blanks to exactly width characters.
std::string Fit(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// An object whose program starts with "@NAME" titles its messages NAME.
void DrawFrame(int16_t board, int16_t slot) {
  const Stat* stat = StatOf(board, slot);
  // A slot without a stat gives an empty program, whose At(1) is the closing CR, so it gets the
  // default title.
  const ProgramView program = stat != nullptr ? ProgramOf(*stat) : ProgramView{};
  if (program.At(1) != '@') {
    DrawWindowFrame("           Object Message");
    return;
  }
  const int cr = program.Find(CR, 1);
  // In "@BOB" + CR the CR is at 5 and the slice 2..4 is BOB. A CR at 2 (no name) or none at all
  // (0) leaves the title empty.
  DrawWindowFrame(cr >= 3 ? program.Slice(2, cr) : std::string_view());
}

void DrawMessageRow(int row, int line) {
  const int count = gObject.MessageLineCount;
  if (line == 0 || line == count + 1) {
    DrawWindowEndMarker(row);
    return;
  }
  // Rows beyond the end markers are blanked, which wipes what an earlier scroll position left
  // there.
  if (line < 0 || line > count) {
    DrawString(kWindowTextColumn, row, std::string(kWindowWidth, ' '), kWindowTextAttr);
    return;
  }
  const MessageLine text = ReadMessageLine(gObject.MessageLines[line]);
  switch (text.kind) {
    case MessageLine::Kind::Choice:
      DrawString(kWindowTextColumn, row, "  \x10 ", kWindowPointerAttr);
      DrawString(kOptionColumn, row, Fit(text.shown, kOptionWidth), kWhiteColour);
      break;
    case MessageLine::Kind::Heading:
      DrawString(kWindowTextColumn, row, Fit("  " + std::string(text.shown), kWindowWidth), kWhiteColour);
      break;
    case MessageLine::Kind::Plain:
      DrawString(kWindowTextColumn, row, Fit("  " + std::string(text.shown), kWindowWidth), kWindowTextAttr);
      break;
  }
}

void DrawMessageRows(int top) {
  for (int row = kWindowFirstRow; row <= kWindowLastRow; ++row) {
    // The selection row shows line top itself; the row above it shows top - 1, and so on.
    DrawMessageRow(row, row - kWindowSelectionRow + top);
  }
  DrawWindowPointers();
}

}  // namespace

size_t WindowLineOverflow(std::string_view line) {
  const MessageLine text = ReadMessageLine(line);
  // An option is drawn with a blank after it.
  const size_t room = text.kind == MessageLine::Kind::Choice ? kOptionWidth - 1 : kWindowWidth - 2;
  return text.shown.size() > room ? text.shown.size() - room : 0;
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
    // One tick past the interval, because the test below presents only when strictly more than the
    // interval has gone by. The sums are unsigned so that a wrapping tick count does not overflow.
    IdleUntil(static_cast<int32_t>(static_cast<uint32_t>(stamp) + kPresentInterval + 1));
    PollKeyboard();
    // Once the key has been seen up after a poll, the flag stays true for the rest of the window.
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
      // The stamp moves on by one interval, not to now, so a late frame does not shift the ones
      // after it.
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
  // With no lines gathered top is still 1 and this slot may hold a line of an earlier turn; the
  // count test below rejects it. Escape is tested again there, so it wins over Enter when both are
  // down.
  const MessageLine chosen = ReadMessageLine(gObject.MessageLines[top]);
  if (top <= gObject.MessageLineCount && !chosen.label.empty() && !escapeDown()) {
    SendLabel(board, slot, chosen.label);
  }
  for (int16_t x = kWindowLeft; x <= kWindowRight; ++x) {
    for (int16_t y = kWindowTop; y <= kWindowBottom; ++y) DrawTile(board, x, y, false);
  }
}

}  // namespace kelmo
