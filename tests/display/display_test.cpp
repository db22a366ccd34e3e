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
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(DisplayTest, ChoosesTheLowestAcceptableModeInAnyOrder) {
  const struct {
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
    StopDisplay();
    EXPECT_FALSE(p.Stats().rootAlive);
    EXPECT_FALSE(p.Stats().flipChainAlive);
    EXPECT_EQ(p.Stats().offscreensAlive, 0);
    EXPECT_EQ(p.Stats().restoreModeCalls, 1);
  }
}

TEST_F(DisplayTest, NoUsableModeLeavesTheScreenModeUntouched) {
  HeadlessConfig config = Config();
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
    bool HeadlessConfig::*failure;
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
  config.failOffscreen = true;
  HeadlessPlatform& p = Use(config);
  ASSERT_EQ(InitInput(), 0);
  EXPECT_EQ(StartDisplay(), -1);
  EXPECT_TRUE(p.Stats().rootAlive);  // input still holds its use
  ShutdownInput();
  EXPECT_FALSE(p.Stats().rootAlive);
  EXPECT_EQ(gDisplay.RootUses, 0);
}

// The loading screen as it must look: dark blue, the waiting text, and "CP" with the font result.
Surface LoadingScreen(int height, const std::string& fontResult) {
  Surface s;
  s.Allocate(640, height);
  DrawBox(s, 0, 0, 640, height, 0x000040, 0x000040);
  DrawPlatformText(s, 250, 230, "Kelmo Loading... Please wait", 0xC0C0FF);
  DrawPlatformText(s, 310, 250, "CP" + fontResult, 0xC0C0FF);
  return s;
}

TEST_F(DisplayTest, LoadingScreenShowsTheFontResult) {
  HeadlessPlatform& p = Use(Config());
  ASSERT_EQ(StartDisplay(), 0);
  EXPECT_EQ(p.FrontBuffer()->pixels, LoadingScreen(350, "1").pixels);
  EXPECT_EQ(p.Stats().showFrontCalls, 2);
  // The glyph sheet holds the font: the full block is solid white.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gDisplay.GlyphSheet->Pixel(0xDB * 8 + i, 5), 0xFFFFFFu);
  EXPECT_EQ(gTextScreen.InkTable[0x1F], 0xFFFFFFu);  // colour tables built
  StopDisplay();
}

TEST_F(DisplayTest, MissingOrDamagedFontStillStartsWithCPMinus1) {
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
    EXPECT_EQ(p.FrontBuffer()->pixels, LoadingScreen(400, "-1").pixels);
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
  EXPECT_EQ(platform_->FrontBuffer()->pixels, LoadingScreen(350, "1").pixels);
  StopDisplay();
}

}  // namespace
}  // namespace kelmo
