#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelmo {
namespace {

Surface Buffer() {
  Surface s;
  s.Allocate(640, 350);
  return s;
}

void FillCellPixels(Surface& s, int column, int row, uint32_t colour) {
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) s.SetPixel((column - 1) * 8 + x, (row - 1) * 14 + y, colour);
}

const ShownCell& At(const ShownPicture& p, int column, int row) {
  return p[static_cast<size_t>(row - 1) * 80 + (column - 1)];
}

TEST(ShownPicture, CellsCarryCharacterInkAndPaper) {
  Surface s = Buffer();
  s.SetCell(1, 1, 'A', 0x1F);
  s.SetCell(80, 25, 205, 0x4E);
  ShownPicture p;
  ReadShownPicture(s, p);
  EXPECT_EQ(At(p, 1, 1), (ShownCell{'A', 15, 1}));
  EXPECT_EQ(At(p, 80, 25), (ShownCell{205, 14, 4}));
  EXPECT_EQ(At(p, 2, 1), (ShownCell{0, 0, 0}));
}

// A blinking cell shows its ink exactly when the buffer's pixels hold it visible.
TEST(ShownPicture, BlinkingCellFollowsTheBufferPixels) {
  Surface s = Buffer();
  s.SetCell(3, 2, 2, 0x9E);  // blinking yellow on blue
  FillCellPixels(s, 3, 2, 0x000080);
  ShownPicture p;
  ReadShownPicture(s, p);
  EXPECT_EQ(At(p, 3, 2), (ShownCell{' ', 1, 1}));
  s.SetPixel(2 * 8 + 3, 1 * 14 + 5, 0xFFFF40);  // one ink pixel
  ReadShownPicture(s, p);
  EXPECT_EQ(At(p, 3, 2), (ShownCell{2, 14, 1}));
  // A full block visible: no paper pixel left, all ink.
  s.SetCell(3, 2, 219, 0x9E);
  FillCellPixels(s, 3, 2, 0xFFFF40);
  ReadShownPicture(s, p);
  EXPECT_EQ(At(p, 3, 2), (ShownCell{219, 14, 1}));
}

TEST(ShownPicture, PaperMatchIgnoresLevelRounding) {
  Surface s = Buffer();
  s.SetCell(1, 1, 'x', 0xF4);  // blinking, paper grey
  FillCellPixels(s, 1, 1, 0x7F7F7F);
  ShownPicture p;
  ReadShownPicture(s, p);
  EXPECT_EQ(At(p, 1, 1), (ShownCell{' ', 7, 7}));
}

std::string Render(TerminalPicture& t, const ShownPicture& p) {
  std::string out;
  RenderPicture(t, p, out);
  return out;
}

TEST(RenderPicture, FirstFrameWritesEveryCellThenOnlyChanges) {
  TerminalPicture t;
  ShownPicture p{};
  const std::string first = Render(t, p);
  EXPECT_EQ(first.rfind("\x1b[1;1H\x1b[30;40m", 0), 0u);
  // Blanks (code 0) in one colour: one cursor move per row, no colour change after the first.
  size_t moves = 0;
  for (size_t i = first.find('H'); i != std::string::npos; i = first.find('H', i + 1)) ++moves;
  EXPECT_EQ(moves, 25u);
  EXPECT_EQ(std::count(first.begin(), first.end(), 'm'), 1);
  EXPECT_EQ(Render(t, p), "");
  p[81] = {'A', 15, 1};  // column 2, row 2
  EXPECT_EQ(Render(t, p), "\x1b[2;2H\x1b[97;44mA");
}

TEST(RenderPicture, ColoursInBothDepthsAndTheOrigin) {
  ShownPicture p{};
  TerminalPicture ansi;
  Render(ansi, p);
  TerminalPicture rgb = ansi;
  rgb.depth = ColourDepth::TrueColour;
  p[0] = {'k', 6, 4};
  EXPECT_EQ(Render(ansi, p), "\x1b[1;1H\x1b[33;41mk");
  EXPECT_EQ(Render(rgb, p), "\x1b[1;1H\x1b[38;2;128;128;0;48;2;128;0;0mk");
  p[1] = {'l', 6, 0};  // next to it: no move, paper only
  EXPECT_EQ(Render(rgb, p), "\x1b[1;2H\x1b[38;2;128;128;0;48;2;0;0;0ml");
  TerminalPicture moved;
  moved.originColumn = 11;
  moved.originRow = 3;
  EXPECT_EQ(Render(moved, p).rfind("\x1b[3;11H", 0), 0u);
}

TEST(RenderPicture, CodePageCharactersAndCursorAfterThem) {
  TerminalPicture t;
  ShownPicture p{};
  Render(t, p);
  p[0] = {1, 7, 0};
  p[1] = {'B', 7, 0};
  p[2] = {'C', 7, 0};
  // After the smiley the cursor is placed again; after plain ASCII it is trusted.
  EXPECT_EQ(Render(t, p), "\x1b[1;1H\x1b[37;40m\u263A\x1b[1;2HBC");
}

}  // namespace
}  // namespace kelmo
