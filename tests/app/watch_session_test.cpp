// --watch while a save compiles: the game plays on and answers keys on the world on screen,
// the latest save wins, and the end of the run does not wait for a compile under way. The
// compiling thread's hand-over is held by the test (WatchCompiler::beforeHandOver), so
// the order of events is fixed without timing anything.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/watch_session.h"
#include "board/random.h"
#include "shell/shell.h"
#include "support/headless_fixture.h"
#include "worldtext/world_watch.h"

namespace kelmo {
namespace {

namespace fs = std::filesystem;

// Board 1 shows `word` on its first row, the player at 3,2 and an object at 10,2 whose
// touch runs `step` (a step the checker warns about, so that each save's findings tell
// the saves apart).
std::string Source(const std::string& word, const std::string& step) {
  return "startboard 1\nlegend @ player white-on-blue\nlegend O object yellow\nboard 0 \"Zero\"\n"
         "board 1 \"One\"\ntext 2,1 yellow \"" + word + "\"\n|\n|  @      O\nstat @ cycle 1\nstat O cycle 1\n"
         "program\n#end\n:touch\n" + step + "\nend\n";
}

void Save(const fs::path& path, const std::string& text) {
  const fs::path part = path.string() + ".part";
  std::ofstream(part, std::ios::binary) << text;
  fs::rename(part, path);
}

// The column of the player's character on screen row 2, or 0.
int PlayerColumn(const Surface& s) {
  for (int column = 1; column <= 60; ++column) {
    if (CellChar(s, column, 2) == 2) return column;
  }
  return 0;
}

bool Reported(const WatchSession& w, const std::string& text) {
  return std::any_of(w.deferred.begin(), w.deferred.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class WatchWhileCompiling : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("kelmo_watch_session_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    source_ = dir_ / "room.kwt";
    Save(source_, Source("OLD", "/n"));
    options_.watchPath = source_.string();
    options_.outPath = (dir_ / "room.zzt").string();
    // Each build waits on the compiling thread until the test lets go, or the compile is
    // given up on.
    watch_.compiler.beforeHandOver = [this] {
      while (held_ && !watch_.compiler.abandon) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    run_.beforeStart = [this] {
      ASSERT_TRUE(StartWatch(options_, watch_));
      watch_.deferErrors = true;  // the findings are kept for the test to read
      gShell.StartWorldPath = options_.worldPath;
    };
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_, source_;
  Options options_;
  WatchSession watch_;
  std::atomic<bool> held_{true};
  HeadlessOptions run_;
};

// Saved twice while the first save's build is held: the steps between act on the old
// world on screen; the first save's world never comes in (no finding of it is told), the
// second's does.
TEST_F(WatchWhileCompiling, TheGamePlaysOnAndTheLatestSaveWins) {
  run_.afterCapture = [this](const std::string& path) {
    if (path == "before") Save(source_, Source("NEW", "/north"));
    if (path == "during") Save(source_, Source("NEWER", "/east"));
    if (path == "later") {
      held_ = false;
      WaitForBuild(watch_.compiler);  // the next pass of the game screen takes it
    }
  };
  const RunResult r = RunHeadless(
      "wait 300\ntap P\nwait 300\nscreen before\ndown Right\nwait 100\nup Right\nwait 200\nscreen during\n"
      "down Right\nwait 100\nup Right\nwait 200\nscreen later\nwait 200\nscreen after\n",
      run_);
  const bool firstTold = Reported(watch_, "\"orth\""), secondTold = Reported(watch_, "\"ast\"");
  EndWatch(watch_);
  ASSERT_TRUE(r.scriptFinished);
  const Surface& before = r.surfaces.at("before");
  EXPECT_EQ(RowText(before, 1, 2, 3), "OLD");
  EXPECT_EQ(PlayerColumn(before), 3);
  for (const char* shot : {"during", "later"}) {
    EXPECT_EQ(RowText(r.surfaces.at(shot), 1, 2, 3), "OLD") << shot;
  }
  EXPECT_EQ(PlayerColumn(r.surfaces.at("during")), 4);
  EXPECT_EQ(PlayerColumn(r.surfaces.at("later")), 5);
  const Surface& after = r.surfaces.at("after");
  EXPECT_EQ(RowText(after, 1, 2, 5), "NEWER");
  EXPECT_EQ(PlayerColumn(after), 3);  // the game goes on from the board as the new world has it
  EXPECT_FALSE(firstTold) << "the first save's world came in";
  EXPECT_TRUE(secondTold);
}

// The run ends while a build is held: the end does not wait for it, nothing of it is
// loaded, and the watch is stopped.
TEST_F(WatchWhileCompiling, TheEndDoesNotWaitForACompile) {
  run_.afterCapture = [this](const std::string& path) {
    if (path == "saved") Save(source_, Source("NEW", "/north"));
  };
  const RunResult r = RunHeadless("wait 300\ntap P\nwait 300\nscreen saved\nwait 300\nscreen last\n", run_);
  EndWatch(watch_);
  EXPECT_TRUE(r.scriptFinished);
  EXPECT_EQ(RowText(r.surfaces.at("last"), 1, 2, 3), "OLD");
  EXPECT_FALSE(watch_.compiler.thread.joinable());
}

// The check of a save reads `rnd` directions with the interpreter's own readers, without
// drawing from the game's random numbers.
TEST(WatchChecks, LeaveTheGamesRandomNumbersAlone) {
  const fs::path dir = fs::path(testing::TempDir()) / ("kelmo_random_" + std::to_string(getpid()));
  fs::create_directories(dir);
  Save(dir / "room.kwt", Source("OLD", "#put rndne n gem"));
  Options options;
  options.watchPath = (dir / "room.kwt").string();
  options.outPath = (dir / "room.zzt").string();
  SeedRandom(7);
  const double expected = Rnd();
  SeedRandom(7);
  WatchSession watch;
  ASSERT_TRUE(StartWatch(options, watch));
  EndWatch(watch);
  EXPECT_EQ(Rnd(), expected);
  fs::remove_all(dir);
}

// A compile given up on stops where it is: no world, no failure, nothing written.
TEST(BuildWatchedSource, GivesUpWhenAskedToStop) {
  const fs::path dir = fs::path(testing::TempDir()) / ("kelmo_build_" + std::to_string(getpid()));
  fs::create_directories(dir);
  Save(dir / "room.kwt", Source("OLD", "/n"));
  const worldtools::SourceWatch watch{-1, (dir / "room.kwt").string(), "room.kwt", (dir / "room.zzt").string()};
  const std::atomic<bool> stop{true};
  const worldtools::WatchedBuild given = worldtools::BuildWatchedSource(watch, &stop);
  EXPECT_FALSE(given.compiled);
  EXPECT_TRUE(given.failure.message.empty());
  EXPECT_FALSE(fs::exists(dir / "room.zzt"));
  EXPECT_TRUE(worldtools::BuildWatchedSource(watch).compiled);
  EXPECT_TRUE(fs::exists(dir / "room.zzt"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelmo
