#include "display/display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "display/text_screen.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

class DisplayTest : public ::testing::Test {
 protected:
  void TearDown() override { SetPlatform(nullptr); }
  HeadlessPlatform& Use(HeadlessConfig config) {
    ResetModuleStates();
    platform_ = std::make_unique<HeadlessPlatform>(std::move(config));
    SetPlatform(platform_.get());
    return *platform_;
  }
  static HeadlessConfig Config() { return HeadlessOptions::DefaultTestConfig(); }
  // The loading screen of a start with the shipped font (result 1), on a 640 x `height` mode.
  Surface ShippedFontLoadingScreen(int height) {
    HeadlessConfig config = Config();
    config.modes = {{640, height, 32}};
    HeadlessPlatform& p = Use(config);
    EXPECT_EQ(StartDisplay(), 0);
    const Surface shown = *p.FrontBuffer();
    StopDisplay();
    return shown;
  }
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(DisplayTest, ChoosesTheLowestAcceptableModeInAnyOrder) {
  const struct {
    // The offset is half of the height beyond 350 lines: (400 - 350) / 2 = 25 and (480 - 350) / 2
    // = 65. In the fifth row both 350-line modes are unacceptable, one for its 16 bits and one for
    // its width of 800, so 480 wins. The swapped pairs show that list order does not decide.
    std::vector<DisplayMode> modes;
    int height, topOffset;
  } cases[] = {
      {{{640, 480, 32}, {640, 350, 32}}, 350, 0},
      {{{640, 350, 32}, {640, 480, 32}}, 350, 0},
      {{{640, 400, 32}, {640, 480, 32}}, 400, 25},
      {{{640, 480, 32}, {640, 400, 32}}, 400, 25},
      {{{640, 480, 32}, {640, 350, 16}, {800, 350, 32}}, 480, 65},
      {{{640, 480, 32}, {640, 400, 32}, {640, 350, 32}, {640, 360, 32}}, 350, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    HeadlessConfig config = Config();
    config.modes = c.modes;
    HeadlessPlatform& p = Use(config);
    ASSERT_EQ(StartDisplay(), 0);
    EXPECT_EQ(gDisplay.ScreenHeight, c.height);
    EXPECT_EQ(gDisplay.TopOffset, c.topOffset);
    EXPECT_EQ(p.Stats().mode.height, c.height);
    EXPECT_EQ(p.Stats().mode.bitsPerPixel, 32);
    // Stopping must release every object and restore the screen mode exactly once.
    StopDisplay();
    EXPECT_FALSE(p.Stats().rootAlive);
    EXPECT_FALSE(p.Stats().flipChainAlive);
    EXPECT_EQ(p.Stats().offscreensAlive, 0);
    EXPECT_EQ(p.Stats().restoreModeCalls, 1);
  }
}

TEST_F(DisplayTest, NoUsableModeLeavesTheScreenModeUntouched) {
  HeadlessConfig config = Config();
  // Each mode misses one condition: the first has the right width but 16 bits, the second has 32
  // bits but is 800 wide.
  config.modes = {{640, 480, 16}, {800, 600, 32}};
  HeadlessPlatform& p = Use(config);
  EXPECT_EQ(StartDisplay(), -1);
  EXPECT_EQ(p.Stats().setModeCalls, 0);
  EXPECT_EQ(p.Stats().restoreModeCalls, 0);
  EXPECT_FALSE(p.Stats().displayObjectAlive);
  EXPECT_FALSE(p.Stats().rootAlive);
}

TEST_F(DisplayTest, LaterFailuresUndoEverythingMadeSoFar) {
  const struct {
    const char* name;
    // A pointer to the config's switch lets each row turn on a single failure, applied below with
    // config.*c.failure.
    bool HeadlessConfig::*failure;
    // Tells whether the failure comes after the mode was changed. Only the flip chain and the
    // glyph sheet do, so only they expect one restore; a restore in the earlier cases would undo a
    // change that never happened.
    bool modeWasSet;
  } cases[] = {
      {"root", &HeadlessConfig::failRoot, false},
      {"display object", &HeadlessConfig::failDisplayObject, false},
      {"exclusive", &HeadlessConfig::failExclusive, false},
      {"set mode", &HeadlessConfig::failSetMode, false},
      {"flip chain", &HeadlessConfig::failFlipChain, true},
      {"glyph sheet", &HeadlessConfig::failOffscreen, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessConfig config = Config();
    config.*c.failure = true;
    HeadlessPlatform& p = Use(config);
    EXPECT_EQ(StartDisplay(), -1);
    EXPECT_EQ(p.Stats().restoreModeCalls, c.modeWasSet ? 1 : 0);
    EXPECT_EQ(p.Stats().mode.width, 0);
    EXPECT_FALSE(p.Stats().flipChainAlive);
    EXPECT_EQ(p.Stats().offscreensAlive, 0);
    EXPECT_FALSE(p.Stats().displayObjectAlive);
    EXPECT_FALSE(p.Stats().rootAlive);
    EXPECT_EQ(gDisplay.RootUses, 0);
    EXPECT_EQ(gDisplay.GlyphSheet, nullptr);
  }
}

TEST_F(DisplayTest, RootIsSharedWithInputByUseCount) {
  HeadlessConfig config = Config();
  // The glyph sheet is made late, so StartDisplay fails when it already holds the root and has to
  // give back its own use without taking away the one InitInput got first.
  config.failOffscreen = true;
  HeadlessPlatform& p = Use(config);
  ASSERT_EQ(InitInput(), 0);
  EXPECT_EQ(StartDisplay(), -1);
  EXPECT_TRUE(p.Stats().rootAlive);  // input still holds its use
  ShutdownInput();
  EXPECT_FALSE(p.Stats().rootAlive);
  EXPECT_EQ(gDisplay.RootUses, 0);
}

// What the loading screen shows: every pixel dark blue or the text's light blue, the text
// in two lines, the waiting line from x 250 at y 230 and below it, from x 310 at y 250,
// "CP" and the font's result. Returns the columns the second line's text covers, so that
// two results can be told apart by their length.
int LoadingScreenResultWidth(const Surface& s, int height) {
  constexpr uint32_t kPaper = 0x000040, kInk = 0xC0C0FF;
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, height);
  int left[2] = {640, 640}, right[2] = {-1, -1}, top[2] = {height, height};
  int strays = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint32_t p = s.Pixel(x, y) & 0xFFFFFF;
      if (p == kPaper) continue;
      if (p != kInk || y < 230 || y >= 270) {
        ++strays;
        continue;
      }
      const int line = y < 250 ? 0 : 1;
      left[line] = std::min(left[line], x);
      right[line] = std::max(right[line], x);
      top[line] = std::min(top[line], y);
    }
  }
  EXPECT_EQ(strays, 0) << "pixels that are neither paper nor text";
  EXPECT_GE(left[0], 250);
  EXPECT_LT(left[0], 258);
  EXPECT_GT(right[0] - left[0], 150);  // "Kelmo Loading... Please wait"
  EXPECT_GE(left[1], 310);
  EXPECT_LT(left[1], 318);
  EXPECT_LT(top[0], 240);
  EXPECT_LT(top[1], 260);
  return right[1] - left[1] + 1;
}

TEST_F(DisplayTest, LoadingScreenShowsTheFontResult) {
  HeadlessPlatform& p = Use(Config());
  ASSERT_EQ(StartDisplay(), 0);
  const int width = LoadingScreenResultWidth(*p.FrontBuffer(), 350);
  EXPECT_GT(width, 12);  // "CP1": three characters, not two
  EXPECT_EQ(p.Stats().showFrontCalls, 2);
  // The glyph sheet holds the font: the full block is solid white.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gDisplay.GlyphSheet->Pixel(0xDB * 8 + i, 5), 0xFFFFFFu);
  EXPECT_EQ(gTextScreen.InkTable[0x1F], 0xFFFFFFu);  // colour tables built
  StopDisplay();
}

TEST_F(DisplayTest, MissingOrDamagedFontStillStartsWithCPMinus1) {
  // "CP-1" is one character longer than the shipped font's "CP1".
  const int shippedWidth = LoadingScreenResultWidth(ShippedFontLoadingScreen(400), 400);
  const worldtools::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
  for (const char* content : {static_cast<const char*>(nullptr), "\x80\x10\x01"}) {
    SCOPED_TRACE(content ? "damaged" : "missing");
    if (content) std::ofstream(folder / "MODE437.cpi", std::ios::binary) << content;
    HeadlessConfig config = Config();
    config.appFolder = folder.string();
    config.modes = {{640, 400, 32}};
    HeadlessPlatform& p = Use(config);
    ASSERT_EQ(StartDisplay(), 0);
    EXPECT_GE(LoadingScreenResultWidth(*p.FrontBuffer(), 400), shippedWidth + 6);
    for (uint32_t pixel : gDisplay.GlyphSheet->pixels) ASSERT_EQ(pixel, 0u);
    StopDisplay();
  }
}

// Only a decoded byte of exactly 1 is ink; bytes no token wrote stay paper.
TEST_F(DisplayTest, LoadFontFillsTheSheetFromDecodedBytes) {
  const worldtools::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
  {
    std::ofstream out(folder / "MODE437.cpi", std::ios::binary);
    const char run[] = {'\x80', 4, 1, 2, '\xFF', 1, 0};  // positions 1..4: pixels (0..3, 0)
    out.write(run, sizeof run);
    const char copy[] = {0, 1, 0, 1};  // position 5 = position 1
    out.write(copy, sizeof copy);
  }
  HeadlessConfig config = Config();
  config.appFolder = folder.string();
  Use(config);
  ASSERT_EQ(StartDisplay(), 0);
  const Surface& sheet = *gDisplay.GlyphSheet;
  EXPECT_EQ(sheet.Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(sheet.Pixel(1, 0), 0u);
  EXPECT_EQ(sheet.Pixel(2, 0), 0u);
  EXPECT_EQ(sheet.Pixel(3, 0), 0xFFFFFFu);
  EXPECT_EQ(sheet.Pixel(4, 0), 0xFFFFFFu);
  int ink = 0;
  for (uint32_t pixel : sheet.pixels) ink += pixel != 0;
  EXPECT_EQ(ink, 3);
  const Surface shown = *platform_->FrontBuffer();
  StopDisplay();
  // A font read is a result of 1 whatever its glyphs: the loading screen of the shipped one.
  EXPECT_EQ(shown.pixels, ShippedFontLoadingScreen(350).pixels);
}

}  // namespace
}  // namespace kelmo
