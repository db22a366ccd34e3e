/*
 * Checks the drawing of 8 x 14 pixel character cells on a headless platform with a front and a
 * back buffer. The fixture swaps the loaded font for a computed pattern, so a cell's expected
 * pixels follow from its glyph, ink and paper alone. A drawing goes to the back buffer and into a
 * pending list; presenting flips the buffers, toggles the blink phase and replays the list onto
 * the new back buffer. That is why the tests look at both buffers after a present and at the
 * pending count around it.
 */
#include "display/text_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless_platform.h"
#include "platform/palette.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

// Palette entries 0, 1, 7, 14 and 15, written out so that the pixel checks do not depend on the
// tables they test.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x000080, kGrey = 0x808080, kYellow = 0xFFFF40,
                   kWhite = 0xFFFFFF;

// A recognisable, different shape for every glyph.
bool PatternInk(int glyph, int i, int j) { return (i * 3 + j + glyph) % 4 == 0; }

// Each test starts on a 400-line mode, where the 25 rows (350 lines) sit 25 lines down, so a
// drawing that forgets the top offset fails.
class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(400); }
  void TearDown() override {
    // The display is stopped while its platform is still set, because stopping releases what it
    // made there.
    StopDisplay();
    SetPlatform(nullptr);
  }
  void Start(int height) {
    ResetModuleStates();
    HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
    config.modes = {{640, height, 32}};
    // This frees the previous platform, so a restart must go through TearDown first, which stops
    // the display and clears the global pointer to it.
    platform_ = std::make_unique<HeadlessPlatform>(config);
    SetPlatform(platform_.get());
    ASSERT_EQ(StartDisplay(), 0);
    // The sheet exists only after StartDisplay, which also loads the font into it, so the pattern
    // has to be written afterwards. Glyphs lie side by side: glyph 65 starts at x 520.
    Surface& sheet = *gDisplay.GlyphSheet;
    for (int g = 0; g < 256; ++g)
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 14; ++j) sheet.SetPixel(g * 8 + i, j, PatternInk(g, i, j) ? 0xFFFFFF : 0);
    // Starting leaves the loading screen in view; both buffers must be black before a test
    // compares pixels.
    ClearScreen();
  }
  void Restart(int height) {
    TearDown();
    Start(height);
  }
  Surface& Front() { return *platform_->FrontBuffer(); }
  Surface& Back() { return *platform_->BackBuffer(); }

  // The cell's 8 x 14 pixels hold the glyph in these colours.
  static ::testing::AssertionResult CellIs(const Surface& s, int column, int row, int glyph, uint32_t ink,
                                           uint32_t paper) {
    // Columns and rows count from 1. Column 10, row 5 at offset 25 starts at x 72, y 81.
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 14 + gDisplay.TopOffset;
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 14; ++j) {
        const uint32_t want = PatternInk(glyph, i, j) ? ink : paper;
        if (s.Pixel(x0 + i, y0 + j) != want)
          return ::testing::AssertionFailure() << "pixel " << i << "," << j << " of cell " << column << ","
                                               << row << " is " << std::hex << s.Pixel(x0 + i, y0 + j)
                                               << ", want " << want;
      }
    return ::testing::AssertionSuccess();
  }
  static bool AllBlack(const Surface& s) {
    for (uint32_t p : s.pixels)
      if (p != 0) return false;
    return true;
  }

  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST(ColourTables, PaletteLevelsAndAttributeSplit) {
  BuildColourTables();
  // The screen draws with the shared palette: 16 distinct colours from black to white,
  // each bright one (8 to 15) at least as light in every channel as its dark one.
  const auto channel = [](uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; };
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(gTextScreen.Palette[i], kPalette[i]) << i;
    // Comparing with the entries before it covers each pair once.
    for (int j = 0; j < i; ++j) EXPECT_NE(gTextScreen.Palette[i], gTextScreen.Palette[j]) << i << " " << j;
  }
  EXPECT_EQ(gTextScreen.Palette[0], 0x000000u);
  EXPECT_EQ(gTextScreen.Palette[15], 0xFFFFFFu);
  for (int i = 0; i < 8; ++i)
    for (int shift : {0, 8, 16})
      EXPECT_GE(channel(gTextScreen.Palette[i + 8], shift), channel(gTextScreen.Palette[i], shift)) << i;
  // The low four bits choose the ink and bits 4 to 6 the paper; bit 7 means blinking and must not
  // leak into the paper. 0xF0 therefore gives ink 0 on paper 7, grey, and not on entry 15.
  const struct {
    uint8_t attribute;
    uint32_t ink, paper;
  } cases[] = {{0x1F, kWhite, kBlue}, {0x0F, kWhite, kBlack}, {0xF0, kBlack, kGrey},
               {0x8E, kYellow, kBlack}, {0x7F, kWhite, kGrey}, {0xFF, kWhite, kGrey}};
  for (const auto& c : cases) {
    EXPECT_EQ(gTextScreen.InkTable[c.attribute], c.ink) << int(c.attribute);
    EXPECT_EQ(gTextScreen.PaperTable[c.attribute], c.paper) << int(c.attribute);
  }
}

TEST(TextScreenWithoutDisplay, DrawingIsOnlyRecorded) {
  ResetModuleStates();
  SetPlatform(nullptr);  // nothing may reach the platform
  DrawCell(1, 1, 'A', 0x1F);
  DrawString(1, 2, "AB", 0x1F);
  // One cell plus two characters: a string is recorded cell by cell.
  EXPECT_EQ(gTextScreen.PendingCount, 3);
  PresentFrame();
  EXPECT_EQ(gTextScreen.PendingCount, 0);
  // The phase toggles on a present even with no display to flip.
  EXPECT_TRUE(gTextScreen.BlinkPhase);
  ClearScreen();
  EXPECT_FALSE(gTextScreen.BlinkPhase);
}

TEST_F(TextScreenTest, CellLandsAtTopOffsetAndShowsAfterPresent) {
  ASSERT_EQ(gDisplay.TopOffset, 25);
  DrawCell(1, 1, 'A', 0x1F);
  EXPECT_TRUE(CellIs(Back(), 1, 1, 'A', kWhite, kBlue));
  // The cell covers x 0..7 and y 25..38, so these three pixels are its neighbours above, below and
  // to the right.
  EXPECT_EQ(Back().Pixel(0, 24), 0u);
  EXPECT_EQ(Back().Pixel(0, 39), 0u);
  EXPECT_EQ(Back().Pixel(8, 25), 0u);
  EXPECT_EQ(CellChar(Back(), 1, 1), 'A');
  EXPECT_EQ(CellAttr(Back(), 1, 1), 0x1F);
  EXPECT_TRUE(AllBlack(Front()));  // nothing shows before the frame is presented

  PresentFrame();
  EXPECT_TRUE(CellIs(Front(), 1, 1, 'A', kWhite, kBlue));
  EXPECT_TRUE(CellIs(Back(), 1, 1, 'A', kWhite, kBlue));  // replayed onto the new back buffer
  EXPECT_EQ(CellAttr(Back(), 1, 1), 0x1F);
  EXPECT_EQ(gTextScreen.PendingCount, 0);
}

// Attribute 0x8E has the blink bit. A hidden blinking cell is drawn with its ink in the paper
// colour, and the two buffers hold opposite phases, so a flip alone makes it alternate.
TEST_F(TextScreenTest, BlinkingCellAlternatesAcrossFrames) {
  DrawCell(10, 5, 'K', 0x8E);  // phase 0 after ClearScreen: drawn hidden
  const auto shown = [&](const Surface& s) { return CellIs(s, 10, 5, 'K', kYellow, kBlack); };
  const auto hidden = [&](const Surface& s) { return CellIs(s, 10, 5, 'K', kBlack, kBlack); };
  for (int frame = 1; frame <= 6; ++frame) {
    SCOPED_TRACE(frame);
    PresentFrame();
    // The first present flips the hidden drawing to the front, then replays it visible on the
    // back; the second brings that one forward.
    const bool visible = frame % 2 == 0;
    EXPECT_TRUE(visible ? shown(Front()) : hidden(Front()));
    EXPECT_TRUE(visible ? hidden(Back()) : shown(Back()));
    EXPECT_EQ(CellAttr(Front(), 10, 5), 0x8E);
    // Three toggles have left the phase on, and the back buffer already shows the cell, so the new
    // drawing matches it and frame 4 is visible as expected.
    if (frame == 3) DrawCell(10, 5, 'K', 0x8E);  // drawing it again keeps the rhythm
  }
}

TEST_F(TextScreenTest, DrawStringClipsAtColumn80) {
  DrawString(78, 3, "VWXYZ", 0x0F);
  // V, W and X take columns 78 to 80; Y and Z are dropped and not recorded.
  EXPECT_EQ(gTextScreen.PendingCount, 3);
  EXPECT_TRUE(CellIs(Back(), 78, 3, 'V', kWhite, kBlack));
  EXPECT_TRUE(CellIs(Back(), 80, 3, 'X', kWhite, kBlack));
  EXPECT_EQ(CellChar(Back(), 80, 3), 'X');
  EXPECT_EQ(CellChar(Back(), 1, 4), 0);  // nothing wraps onto the next row
  EXPECT_TRUE(CellIs(Back(), 1, 4, 0, kBlack, kBlack));

  DrawString(5, 3, "", 0x0F);
  // Skipping just the A would put B in column 1 and raise the count to 4.
  DrawString(0, 3, "AB", 0x0F);  // starts outside the grid: stops at once
  DrawString(5, 36, "AB", 0x0F);
  EXPECT_EQ(gTextScreen.PendingCount, 3);
}

TEST_F(TextScreenTest, ReplayRepeatsEveryDrawingInOrder) {
  DrawCell(40, 12, 65, 15);
  DrawCell(40, 12, 66, 31);
  EXPECT_EQ(gTextScreen.PendingCount, 2);
  PresentFrame();
  // A replay in the wrong order would leave glyph 65 on the back buffer only, so both are checked.
  for (Surface* s : {&Front(), &Back()}) {
    EXPECT_TRUE(CellIs(*s, 40, 12, 66, kWhite, kBlue));
    EXPECT_EQ(CellChar(*s, 40, 12), 66);
    EXPECT_EQ(CellAttr(*s, 40, 12), 31);
  }
}

TEST_F(TextScreenTest, PresentWithNothingPendingOnlyFlips) {
  DrawCell(2, 2, 'Q', 0x1F);
  const std::vector<uint32_t> drawn = Back().pixels;
  const std::vector<uint32_t> shown = Front().pixels;
  const bool phase = gTextScreen.BlinkPhase;
  PresentFrame();
  EXPECT_EQ(Front().pixels, drawn);
  PresentFrame();
  // Two presents toggle the phase twice, which brings it back to its start.
  EXPECT_EQ(gTextScreen.BlinkPhase, phase);
  EXPECT_EQ(Front().pixels, drawn);  // the replay brought the other buffer up to date
  EXPECT_NE(shown, drawn);
  EXPECT_EQ(platform_->Stats().flips, 2);
}

TEST_F(TextScreenTest, CodesZeroAnd255AreGlyphsLikeAnyOther) {
  DrawCell(3, 3, 0, 0x0F);
  DrawCell(4, 3, 255, 0x0F);
  EXPECT_TRUE(CellIs(Back(), 3, 3, 0, kWhite, kBlack));
  EXPECT_TRUE(CellIs(Back(), 4, 3, 255, kWhite, kBlack));
}

TEST_F(TextScreenTest, CellsOutsideTheGridAreIgnored) {
  // Column and row need separate limits: counted row by row, column 81 of row 1 would be the same
  // cell as column 1 of row 2.
  for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 36}, {-5, -5}, {1000000, 2}})
    DrawCell(column, row, 'A', 0x1F);
  EXPECT_EQ(gTextScreen.PendingCount, 0);
  EXPECT_TRUE(AllBlack(Back()));
}

TEST_F(TextScreenTest, RowsBeyond25AreClippedToTheMode) {
  // 400 lines, offset 25: row 27 ends at line 402, so its last 3 lines fall off.
  DrawCell(1, 27, 'A', 0x1F);
  DrawCell(80, 35, 'A', 0x1F);
  EXPECT_EQ(gTextScreen.PendingCount, 2);
  EXPECT_EQ(Back().Pixel(1, 26 * 14 + 25), PatternInk('A', 1, 0) ? kWhite : kBlue);
  EXPECT_EQ(CellChar(Back(), 80, 35), 'A');
  PresentFrame();
  EXPECT_EQ(CellChar(Back(), 80, 35), 'A');

  Restart(480);
  DrawCell(1, 30, 'A', 0x1F);  // lines 471..484: the first nine are on the screen
  EXPECT_EQ(Back().Pixel(0, 479), PatternInk('A', 0, 8) ? kWhite : kBlue);
}

TEST_F(TextScreenTest, ClearScreenBlanksBothBuffersAndForgetsPending) {
  DrawString(1, 1, "Hello", 0x8F);
  PresentFrame();
  DrawCell(5, 5, 'x', 0x1F);
  // Starting the fixture has already shown the front buffer, so only the increase counts.
  const int shows = platform_->Stats().showFrontCalls;
  ClearScreen();
  EXPECT_EQ(platform_->Stats().showFrontCalls, shows + 1);  // blank on the screen at once
  EXPECT_EQ(gTextScreen.PendingCount, 0);
  EXPECT_FALSE(gTextScreen.BlinkPhase);
  EXPECT_TRUE(AllBlack(Front()));
  EXPECT_TRUE(AllBlack(Back()));
  EXPECT_EQ(CellChar(Front(), 1, 1), 0);
  EXPECT_EQ(CellChar(Back(), 5, 5), 0);
  // If the clear had kept the pending x, this replay would draw it again.
  PresentFrame();
  EXPECT_TRUE(AllBlack(Back()));
}

// More cells than the pending list holds in one frame: the next frame still leaves both
// buffers with the same picture, blinking cells in opposite phases.
TEST_F(TextScreenTest, OverflowingFrameKeepsBothBuffersRight) {
  // Three passes over 2000 cells make 6000 drawings, more than the list takes. The count stops at
  // its capacity, and the last pass must still win in every cell checked.
  for (int pass = 0; pass < 3; ++pass)
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        DrawCell(column, row, static_cast<uint8_t>(column + row + pass), column == 7 ? 0x9F : 0x1E);
  EXPECT_EQ(gTextScreen.PendingCount, kPendingCapacity);
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    PresentFrame();
    const bool blinkShown = frame % 2 == 0;
    for (int row = 1; row <= 25; ++row) {
      const int glyph = (9 + row) & 0xFF;  // column 7, third pass
      EXPECT_TRUE(CellIs(Front(), 7, row, glyph, blinkShown ? kWhite : kBlue, kBlue));
      EXPECT_TRUE(CellIs(Back(), 7, row, glyph, blinkShown ? kBlue : kWhite, kBlue));
      // Steady cells at both edges and right beside the blinking column must look the same in both
      // buffers.
      for (int column : {1, 8, 80}) {
        const int g = (column + row + 2) & 0xFF;
        EXPECT_TRUE(CellIs(Front(), column, row, g, kYellow, kBlue));
        EXPECT_TRUE(CellIs(Back(), column, row, g, kYellow, kBlue));
      }
    }
    // Only characters are compared here, since the pixels of column 7 differ by phase.
    EXPECT_EQ(Back().cellChar, Front().cellChar);
  }
}

TEST_F(TextScreenTest, RunsOfCellsShowAsTheSameCellsDrawnOneByOne) {
  // In an overflowing frame a run's marks are held back while runs of the same cells
  // follow; whatever comes between or after must still see them in their place.
  std::vector<CellPlace> top, left;
  for (uint8_t row = 1; row <= 10; ++row)
    for (uint8_t column = 1; column <= 80; ++column) top.push_back({column, row});
  for (uint8_t row = 1; row <= 25; ++row) left.push_back({1, row});
  // Plays one fixed sequence, with runs drawn either by DrawCells or cell by cell, and returns
  // copies of three presented frames, which outlive the restart between the plays.
  const auto play = [&](bool asRuns) {
    const auto run = [&](const std::vector<CellPlace>& places, uint8_t character, uint8_t attribute) {
      if (asRuns) return DrawCells(places, character, attribute);
      for (const CellPlace& p : places) DrawCell(p.column, p.row, character, attribute);
    };
    std::vector<Surface> frames;
    // These 6000 drawings overflow the list before the first run arrives.
    for (int pass = 0; pass < 3; ++pass)
      for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) DrawCell(column, row, static_cast<uint8_t>(row + pass), 0x1E);
    run(top, 'x', 0x1E);
    run(top, 'y', 0x9F);
    // This cell lies inside the run of y, the left run crosses rows 1 to 10 of it, and the string
    // covers the left run's cell in row 12. Drawing a held-back run too late would overwrite one
    // of them.
    DrawCell(5, 3, 'z', 0x2A);
    run(left, 'w', 0x4C);
    DrawString(1, 12, "hi", 0x1F);
    PresentFrame();
    frames.push_back(Front());
    run(top, 'u', 0x1E);  // a frame that does not overflow
    run(top, 't', 0x9F);
    PresentFrame();
    frames.push_back(Front());
    // Nothing is pending now, so this flip shows the other buffer, which the replay of the second
    // frame brought up to date.
    PresentFrame();
    frames.push_back(Front());
    return frames;
  };
  const std::vector<Surface> oneByOne = play(false);
  // Both plays need the same blank buffers and blink phase to be comparable.
  Restart(400);
  const std::vector<Surface> runs = play(true);
  for (size_t f = 0; f < runs.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(runs[f].pixels, oneByOne[f].pixels);
    EXPECT_EQ(runs[f].cellChar, oneByOne[f].cellChar);
    EXPECT_EQ(runs[f].cellAttr, oneByOne[f].cellAttr);
  }
}

}  // namespace
}  // namespace kelmo
