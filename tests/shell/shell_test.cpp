/*
 * Tests the shell from single functions such as StepDue up to the whole Form_Load loop, on
 * headless backends whose clock and input the tests control. The step clock tests call StepDue
 * directly and move time by hand. The start-up tests hand a script to RunHeadless and compare the
 * backend's counters to see what was opened and what was given back. The state loop tests install
 * a backend of their own, let Form_Load run until it throws ApplicationEnded, and then look at
 * what it left. Tests that install a platform themselves call ResetModuleStates first, because
 * gShell outlives each test.
 */
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/text_screen.h"
#include "platform/headless/headless_platform.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

// The step clock on a fixed clock: each call is one pass of a screen loop.
class StepClockTest : public ::testing::Test {
 protected:
  void Use(int32_t startTick) {
    ResetModuleStates();
    HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
    config.startTick = startTick;
    platform_ = std::make_unique<HeadlessPlatform>(config);
    SetPlatform(platform_.get());
  }
  void TearDown() override { SetPlatform(nullptr); }
  // Counts the passes that had a step; the clock stands still meanwhile, so the result is the
  // backlog that was left.
  int Passes(int count) {
    int steps = 0;
    for (int i = 0; i < count; ++i) steps += StepDue();
    return steps;
  }
  std::unique_ptr<HeadlessPlatform> platform_;
};

// A step moves NextStepTime on by 150 ms, and one is due while that time lies before the clock.
// From 900 ms behind, the six passes start at -900, -750, -600, -450, -300 and -150; the seventh
// finds the two equal and gives no step.
TEST_F(StepClockTest, LagOf900MsGivesSixPassesWithAStep) {
  for (int32_t start : {100000, INT32_MAX - 300}) {  // also across the signed overflow of the tick count
    SCOPED_TRACE(start);
    Use(start);
    gShell.NextStepTime = static_cast<int32_t>(static_cast<uint32_t>(start) - 900u);
    for (int pass = 0; pass < 6; ++pass) EXPECT_TRUE(StepDue()) << pass;
    EXPECT_FALSE(StepDue());
    EXPECT_EQ(gShell.NextStepTime, start);
    EXPECT_FALSE(gTextScreen.BlinkPhase);  // no resynchronisation frame
    platform_->AdvanceClock(150);
    EXPECT_EQ(Passes(5), 1);
  }
}

// Too long a lag is dropped instead of played back: NextStepTime jumps to the current tick.
// BlinkPhase serves as the frame counter, since a presented frame flips it.
TEST_F(StepClockTest, LongStayResynchronisesWithOneFrameAndNoStep) {
  Use(50000);
  gShell.NextStepTime = 40000;  // ten seconds behind
  EXPECT_FALSE(StepDue());
  EXPECT_TRUE(gTextScreen.BlinkPhase);  // one frame presented
  EXPECT_EQ(gShell.NextStepTime, 50000);
  EXPECT_EQ(Passes(10), 0);
  EXPECT_TRUE(gTextScreen.BlinkPhase);
  platform_->AdvanceClock(150);
  EXPECT_EQ(Passes(10), 1);

  Use(50000);
  // From 49000 the steps leave NextStepTime at 49150, 49300 and so on up to 50050, which is seven
  // steps; the last one was only 100 ms late.
  gShell.NextStepTime = 49000;  // exactly the threshold: catch-up, not resynchronisation
  EXPECT_EQ(Passes(10), 7);
  EXPECT_FALSE(gTextScreen.BlinkPhase);
}

// Zero yields and zero mode changes show that the run ended before the display set-up began.
TEST(StartUp, InputFailureEndsBeforeTheDisplay) {
  HeadlessOptions options;
  options.config.failInput = true;
  const RunResult r = RunHeadless("wait 100\n", options);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.stats.setModeCalls, 0);
  EXPECT_FALSE(r.stats.displayObjectAlive);
  EXPECT_EQ(r.stats.yields, 0);
}

TEST(StartUp, DisplayFailureShutsInputDown) {
  HeadlessOptions options;
  // The only mode on offer is one the shell does not accept, so it never tries to set it, and the
  // input opened earlier has to be closed again.
  options.config.modes = {{800, 600, 32}};
  const RunResult r = RunHeadless("wait 100\n", options);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.stats.setModeCalls, 0);
  EXPECT_FALSE(r.stats.keyboardOpen);
  EXPECT_FALSE(r.stats.mouseOpen);
  EXPECT_FALSE(r.stats.rootAlive);
  EXPECT_EQ(r.stats.flips, 0);
  EXPECT_FALSE(gShell.InputReady);
}

TEST(StartUp, ClickInAPromptShutsEverythingDown) {
  const RunResult r = RunHeadless("wait 50\ntap Q\nwait 50\nclick\nwait 5000\n");
  EXPECT_TRUE(r.ended);
  // The script still has 5000 ms to wait after the click, so an early end tick shows that the
  // click ended the run and not the end of the script.
  EXPECT_LT(r.endTick, 1000);
  EXPECT_EQ(r.stats.restoreModeCalls, 1);
  EXPECT_FALSE(r.stats.flipChainAlive);
  EXPECT_FALSE(r.stats.keyboardOpen);
  EXPECT_FALSE(r.stats.rootAlive);
  EXPECT_EQ(r.stats.offscreensAlive, 0);
  EXPECT_FALSE(gShell.DisplayReady);
}

// The mode is already set when the click arrives, so it must be restored once even though no front
// buffer was ever shown.
TEST(StartUp, ClickDuringDisplaySetUpRestoresTheMode) {
  const RunResult r = RunHeadless("click\n");  // runs at the first yield, inside the display set-up
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.stats.setModeCalls, 1);
  EXPECT_EQ(r.stats.restoreModeCalls, 1);
  EXPECT_FALSE(r.stats.flipChainAlive);
  EXPECT_FALSE(r.stats.displayObjectAlive);
  EXPECT_EQ(r.stats.showFrontCalls, 0);
}

// What a start-up that fails ends with, and the window a display without a full-screen
// mode falls back to, with its note on the message row for a few seconds.
TEST(StartUp, FailuresAreReportedAndAScreenWithoutModesFallsBackToAWindow) {
  // The third case allows a window as well, to show that the fallback concerns the display only
  // and does not rescue a failed input.
  const struct {
    const char* name;
    bool noModes;
    bool window;
    bool failInput;
    StartFailure failed;
  } cases[] = {{"window", true, true, false, StartFailure::None},
               {"no window", true, false, false, StartFailure::Display},
               {"no input", false, true, true, StartFailure::Input}};
  const std::string note = "No full-screen mode could be set: playing in a window";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessOptions options;
    options.application = true;
    if (c.noModes) options.config.modes = {{800, 600, 32}};
    options.config.windowAfterFailure = c.window;
    options.config.failInput = c.failInput;
    const RunResult r = RunHeadless("wait 500\nscreen note\nwait 4000\nscreen later\n", options);
    EXPECT_EQ(r.failed, c.failed);
    EXPECT_FALSE(r.stats.keyboardOpen);
    if (c.failed != StartFailure::None) {
      // A start that failed never reaches the script's captures.
      EXPECT_TRUE(r.screens.empty());
      continue;
    }
    ASSERT_EQ(r.screens.size(), 2u);
    EXPECT_NE(DumpRow(r.screens.at("note"), 25).find(note), std::string::npos) << DumpRow(r.screens.at("note"), 25);
    // The note has 53 characters, so column 30 falls inside it when it stands within the first 60
    // columns.
    EXPECT_EQ(DumpAttr(r.screens.at("note"), 30, 25), 0x1F);
    EXPECT_EQ(DumpRow(r.screens.at("later"), 25).find(note), std::string::npos);
    EXPECT_EQ(DumpRow(r.screens.at("later"), 25).substr(0, 60), std::string(60, ' '));
  }
}

// A backend whose window system, at its 50th yield, leaves the shell in a state no
// screen owns.
class UnknownStatePlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  WindowEvent Yield() override {
    // Changing the state from inside a yield puts the bad value in place while the title screen is
    // running, which is why PreviousState is StateTitle at the end.
    if (++yields_ == 50) gShell.AppState = static_cast<AppStateValue>(6);
    return HeadlessPlatform::Yield();
  }
  int yields_ = 0;
};

TEST(StateLoop, AnUnknownStateStopsTheLoopThroughUnload) {
  ResetModuleStates();
  UnknownStatePlatform platform(HeadlessOptions::DefaultTestConfig());
  SetPlatform(&platform);
  EXPECT_THROW(Form_Load(), ApplicationEnded);
  SetPlatform(nullptr);
  EXPECT_EQ(gShell.AppState, 0);
  EXPECT_EQ(gShell.PreviousState, StateTitle);
  // The loop has fewer than ten yields after the 50th to notice the state and leave.
  EXPECT_LT(platform.yields_, 60);
  EXPECT_EQ(platform.Stats().restoreModeCalls, 1);
  EXPECT_FALSE(platform.Stats().keyboardOpen);
  EXPECT_FALSE(platform.Stats().rootAlive);
  EXPECT_FALSE(gShell.DisplayReady);
  EXPECT_FALSE(gShell.InputReady);
}

// A backend that logs each screen the shell names.
class ScreenLog : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  // Logs every call, repeats included, so naming a screen on each pass of its loop would lengthen
  // the list and fail the comparison.
  void ShowScreen(int32_t appState) override { shown.push_back(appState); }
  std::vector<int32_t> shown;
};

TEST(StateLoop, NamesEachScreenToThePlatformOnceAsItChanges) {
  ResetModuleStates();
  ScreenLog platform(HeadlessOptions::DefaultTestConfig());
  platform.SetScript(std::make_unique<std::istringstream>(
      "wait 300\ntap W\nwait 300\ntap Escape\nwait 300\ntap Q\nwait 300\ntap Y\nwait 300\n"));
  SetPlatform(&platform);
  EXPECT_THROW(Form_Load(), ApplicationEnded);
  SetPlatform(nullptr);
  // StateStop comes first, before the title is entered, and again after Y. The title appears a
  // second time because Escape leads back to it from the selector.
  EXPECT_EQ(platform.shown, (std::vector<int32_t>{StateStop, StateTitle, StateSelector, StateTitle, StateQuitPrompt,
                                                  StateStop}));
}

// The text is compared, not its numeric value: "00" is not a success, and neither is an empty
// result.
TEST(WorldLoaded, TrimsBlanksAroundZero) {
  const struct {
    const char* text;
    bool loaded;
  } cases[] = {{"0", true}, {" 0 ", true}, {"", false}, {"-1", false}, {"00", false}, {" 0x", false}};
  for (const auto& c : cases) {
    gShell.LoadResultText = c.text;
    EXPECT_EQ(WorldLoaded(), c.loaded) << '"' << c.text << '"';
  }
  // This test has no fixture, so it clears the last text itself before other tests use gShell.
  gShell = {};
}

TEST(OpenWorld, KeepsThePathOfTheWorldInPlayOnly) {
  ResetModuleStates();
  HeadlessPlatform platform(HeadlessOptions::DefaultTestConfig());
  SetPlatform(&platform);
  const std::string demo = std::string(KELMO_BUILD_DIR) + "/demo.zzt";
  OpenWorld(demo);
  EXPECT_EQ(gShell.WorldPath, demo);
  // A failed open must also clear the path of the world opened before it, not leave the old one
  // standing.
  OpenWorld(demo + ".missing");
  EXPECT_EQ(gShell.WorldPath, "");
  SetPlatform(nullptr);
  ResetModuleStates();
}

TEST(WorldTitleName, FileNameInCapitalsInTheFontsOwnLetters) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/w/demo.zzt", "DEMO"},
      {"Mein Spiel \u00e9.ZZT", "MEIN SPIEL \u00e9"},        // only ASCII letters change case
      {"/w/\u00d6l und Stra\u00dfe.sav", "\u00d6L UND STRA\u00dfE"},
      {"\u20ac \U0001F600\xff\tx.brd", "? ???X"},           // no such character, no UTF-8, a control
      {".hidden", ".HIDDEN"},
#ifdef _WIN32
      {"C:\\Spiele \u00c4rger\\zweite welt.zzt", "ZWEITE WELT"},  // what dropping a file gives
      {"C:leer.zzt", "LEER"},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(WorldTitleName(c.path), c.title) << c.path;
}

}  // namespace
}  // namespace kelmo
