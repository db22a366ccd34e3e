// A live session recorded through the recorder and replayed on the headless backend
// presents the same frames, whatever the live clock did.
#include "capture/snapshot.h"
#include "capture/recorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "capture/screen_text.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "capture/replay.h"
#include "shell/shell.h"
#include "support/world_testing.h"
#ifndef _WIN32
#include "support/file_size_limit.h"
#endif

namespace kelmo {
namespace {

size_t PictureHash(const Surface* s) {
  size_t h = 0;
  if (s)
    for (uint32_t p : s->pixels) h = h * 1000003u ^ p;
  return h;
}

// The headless backend with every presented picture logged.
class FrameLog : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::vector<size_t> frames;
  bool keepText = false;
  std::vector<std::string> texts;  // the screen text of each picture, when keepText
  bool Flip() override {
    const bool ok = HeadlessPlatform::Flip();
    Log();
    return ok;
  }
  void ShowFront() override {
    HeadlessPlatform::ShowFront();
    Log();
  }

 private:
  void Log() {
    frames.push_back(PictureHash(FrontBuffer()));
    if (keepText && FrontBuffer()) texts.push_back(ScreenText(*FrontBuffer()));
  }
};

// A live backend as the recorder meets one: keys from a script of its own, run by yields,
// and a clock that keeps its own pace: some yields take no time, a flip waits for the
// display, and the machine may stall.
struct LiveClock {
  std::vector<int> msPerYield = {1};  // taken in turn
  int flipMs = 0;
  int64_t stallAtYield = -1;
  int stallMs = 0;
};

class LivePlatform : public FrameLog {
 public:
  LivePlatform(HeadlessConfig config, LiveClock clock) : FrameLog(std::move(config)), clock_(std::move(clock)) {}
  int32_t TickCount() override { return static_cast<int32_t>(static_cast<uint32_t>(now_)); }
  WindowEvent Yield() override {
    now_ += clock_.msPerYield[yields_ % clock_.msPerYield.size()];
    if (yields_++ == clock_.stallAtYield) now_ += clock_.stallMs;
    return FrameLog::Yield();
  }
  bool Flip() override {
    now_ += clock_.flipMs;
    return FrameLog::Flip();
  }

 private:
  LiveClock clock_;
  int64_t now_ = 5000;
  int64_t yields_ = 0;
};

HeadlessConfig TestConfig() {
  HeadlessConfig config;
  config.appFolder = KELMO_BUILD_DIR;
  return config;
}

void RunApplication(Platform& platform, double seed) {
  ResetModuleStates();
  ResetCaptureStates();
  gShell.haveSeed = true;
  gShell.seed = seed;
  gShell.StartWorldPath = std::string(KELMO_BUILD_DIR) + "/demo.zzt";
  gShell.WorldSearchFolder = KELMO_BUILD_DIR;
  SetPlatform(&platform);
  try {
    Form_Load();
  } catch (const ApplicationEnded&) {
  }
  SetPlatform(nullptr);
}

// The file a recording goes to, in a folder of its own.
struct RecordingFile {
  worldtools::ScratchFolder folder;
  std::string path = folder.path() + "/rec.txt";
  SafeFile Open() const {
    SafeFile file;
    EXPECT_EQ(file.Open(path), "");
    return file;
  }
  std::string Text() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// Plays `keys` live through the recorder; returns the recording and the live frames.
std::string Record(const std::string& keys, const LiveClock& clock, std::vector<size_t>& frames) {
  LivePlatform live(TestConfig(), clock);
  live.SetScript(ParseScript(keys).commands);
  const RecordingFile out;
  {
    RecordingPlatform recorder(live, out.Open(), {"demo.zzt", "0", 17, ""});
    RunApplication(recorder, 17);
  }
  frames = live.frames;
  return out.Text();
}

std::vector<size_t> Replay(const std::string& recording) {
  FrameLog replay(TestConfig());
  replay.SetScript(std::make_unique<std::istringstream>(recording));
  RunApplication(replay, 17);
  EXPECT_TRUE(replay.WriteErrors().empty());
  return replay.frames;
}

// Holds KEY for MS yields of the live session.
std::string Hold(const std::string& key, int ms) {
  return "down " + key + "\nwait " + std::to_string(ms) + "\nup " + key + "\nwait 40\n";
}

TEST(Recorder, ReplayPresentsEveryFrameOfTheLiveSession) {
  const std::string walk = "wait 300\ntap P\nwait 200\n" + Hold("Right", 900) + Hold("Up", 500) + Hold("Left", 700);
  const struct {
    const char* name;
    std::string keys;
    LiveClock clock;
    const char* mustHold;  // a line the recording must contain
  } cases[] = {
      {"a steady clock", walk + "wait 500\n", {}, "down Right"},
      {"uneven yields and slow flips", walk + "wait 500\n", {{0, 2, 0, 1, 7}, 16}, "skip"},
      {"a stall of five seconds", walk + "wait 500\n", {{1, 2}, 16, 900, 5000}, "skip 50"},
      {"a held key that resynchronises the step clock", walk + Hold("F12", 2500) + Hold("Down", 600),
       {{1, 3}, 16}, "down F12"},
      {"keys all released at once, as when the window loses focus",
       walk + "down Right\ndown LShift\nwait 400\nup Right\nup LShift\nwait 300\n", {{2}, 16}, "up LShift"},
      {"the exit prompt presenting every pass, left with N", walk + "tap Q\nwait 700\ntap N\n" + Hold("Down", 500),
       {{0, 1, 3}, 16}, "down Q"},
      {"a click that ends the application", walk + "wait 300\nclick\n", {{1, 2}, 16}, "click"},
      {"the application ending itself through Q and Y", walk + "tap Q\nwait 200\ntap Y\nwait 500\n",
       {{1, 4}, 16}, "down Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<size_t> liveFrames;
    const std::string recording = Record(c.keys, c.clock, liveFrames);
    EXPECT_NE(recording.find(c.mustHold), std::string::npos) << recording;
    ASSERT_GT(liveFrames.size(), 20u);
    EXPECT_EQ(Replay(recording), liveFrames);
  }
}

#ifndef _WIN32  // a file-size limit stands in for the full disk
// A write error stops the session: the reason shows on the message row for a few
// seconds, then the application closes; it is told once, at once or kept for the end of
// play (in a terminal, whose screen would hide it); the old recording stays as it was.
TEST(Recorder, AWriteErrorStopsTheSessionAndKeepsTheOldRecording) {
  for (const bool defer : {false, true}) {
    SCOPED_TRACE(defer ? "kept for the end" : "at once");
    const RecordingFile out;
    { std::ofstream(out.path) << "an old recording\n"; }
    LivePlatform live(TestConfig(), {});
    live.keepText = true;
    live.SetScript(ParseScript("wait 300\ntap P\n" + Hold("Right", 600) + Hold("Up", 400) + "wait 9000\n").commands);
    testing::internal::CaptureStderr();
    std::vector<std::string> kept;
    std::string lostBecause;
    {
      RecordingPlatform recorder(live, out.Open(), {"demo.zzt", "0", 17, ""}, defer);
      {
        const FileSizeLimit limit(150);  // a write fails part way through the session
        RunApplication(recorder, 17);
      }
      kept = recorder.Finish();
      lostBecause = recorder.LostBecause();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lostBecause, "File too large");
    EXPECT_FALSE(live.ScriptFinished()) << "the session went on";
    ASSERT_FALSE(live.texts.empty());
    EXPECT_NE(live.texts.back().find("Recording stopped: File too large"), std::string::npos) << live.texts.back();
    std::string errors;
    for (const std::string& error : kept) errors += "kelmo: " + error + "\n";
    EXPECT_EQ(defer ? printed : errors, "");
    if (!defer) errors = printed;
    EXPECT_EQ(errors, "kelmo: cannot write " + out.path + ": File too large; the session stops, and the recording is lost\n");
    EXPECT_EQ(out.Text(), "an old recording\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.folder.path()), {}), 1);
  }
}
#endif

// A recording played back on a live backend (a headless one stands in for the window):
// its pictures reach the live display, a stall of the recorded session is not waited for
// again, and Escape on the live keyboard ends a replay with hours to go.
// A live backend that closes its window once `seconds` of real time have passed, so that
// a replay that waits out a stall or misses Escape fails then instead of running on. Each
// case plays under 2 s of recorded time; a replay still behind by the stall it skipped
// is paced at a live slice (50 ms) per millisecond, 60 s for the last second.
class LiveWithDeadline : public HeadlessPlatform {
 public:
  LiveWithDeadline(const HeadlessConfig& config, int seconds)
      : HeadlessPlatform(config), deadline_(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}
  WindowEvent Yield() override {
    if (std::chrono::steady_clock::now() < deadline_) return HeadlessPlatform::Yield();
    passed = true;
    return WindowEvent::Close;
  }
  bool passed = false;

 private:
  std::chrono::steady_clock::time_point deadline_;
};

TEST(Replay, PlaysOnTheLiveDisplaySkipsStallsAndStopsAtEscape) {
  const struct {
    const char* name;
    std::string recording;
    bool escape;
  } cases[] = {
      {"stalls", "seed 1\nwait 300\ntap P\nskip 1000000000\nskip 1000000000\nwait 1200\n", false},
      {"escape", "seed 1\nwait 300\nwait 1000000000\nwait 1000000000\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiveWithDeadline live(TestConfig(), 30);
    live.SetKey(KeyEscape, c.escape);
    ReplayPlatform replay(live, TestConfig());
    replay.SetScript(std::make_unique<std::istringstream>(c.recording));
    RunApplication(replay, 1);
    EXPECT_FALSE(live.passed) << "the replay still ran after 30 s";
    EXPECT_TRUE(replay.ScriptFinished());
    EXPECT_TRUE(replay.WriteErrors().empty());
    EXPECT_GT(live.Stats().flips, 0);
    EXPECT_FALSE(live.Stats().flipChainAlive);
  }
}

// The time the player idled through in one yield, written as a `skip` of up to a second,
// is waited out again: the replay runs at the pace the session was played.
TEST(Replay, WaitsOutTheIdleTimeOfTheSession) {
  HeadlessPlatform live(TestConfig());
  ReplayPlatform replay(live, TestConfig());
  replay.SetScript(std::make_unique<std::istringstream>("seed 1\nwait 100\nskip 250\nskip 250\nskip 250\nskip 250\nwait 100\n"));
  const auto start = std::chrono::steady_clock::now();
  RunApplication(replay, 1);
  EXPECT_TRUE(replay.ScriptFinished());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1050));
}

// The recording of a session that ends at once: its header.
std::string HeaderText(const RecordingHeader& header) {
  LivePlatform live(TestConfig(), {});
  const RecordingFile out;
  { RecordingPlatform recorder(live, out.Open(), header); }
  return out.Text();
}

TEST(Recorder, HeaderNamesTheWorldAndTheSeedExactly) {
  const double seed = static_cast<double>(static_cast<float>(45296.123456789));
  const std::string text = HeaderText({"worlds/my world.zzt", "ab12", seed, "my worlds"});
  std::istringstream in(text);
  const RecordingHeader header = ReadRecordingHeader(in);
  EXPECT_EQ(header.worldPath, "worlds/my world.zzt");
  EXPECT_EQ(header.worldSha256, "ab12");
  EXPECT_EQ(header.folder, "my worlds");
  std::istringstream again(text);
  const ScriptCheck check = CheckScript(again);
  EXPECT_EQ(check.error, "");
  EXPECT_TRUE(check.haveSeed);
  EXPECT_EQ(check.seed, seed);

  // A name that holds a line break is left out rather than read as script lines.
  const std::string brokenText = HeaderText({"a.zzt\npng /tmp/x.png", "ab12", 1, "dir\nclick"});
  EXPECT_EQ(brokenText.find("png"), std::string::npos) << brokenText;
  EXPECT_EQ(brokenText.find("click"), std::string::npos) << brokenText;
  std::istringstream brokenIn(brokenText);
  EXPECT_EQ(ReadRecordingHeader(brokenIn).worldPath, "");
}

// A recording names the rules of input it was made under and reads them back; one made
// before a rule existed says nothing of it (the old line "# taps: kept" names the taps
// rule of then). A plain script is no recording.
TEST(RecordingHeader, NamesTheRulesOfInput) {
  const InputRules cases[] = {{TapRule::Lost, false}, {TapRule::Lost, true}, {TapRule::Kept, true},
                              {TapRule::KeptEvenUsed, false}, {TapRule::Kept, false}};
  for (const InputRules& rules : cases) {
    RecordingHeader header{"w.zzt", "ab12", 1, ""};
    header.rules = rules;
    std::istringstream in(HeaderText(header));
    const RecordingHeader read = ReadRecordingHeader(in);
    EXPECT_TRUE(read.recording);
    EXPECT_EQ(read.rules.taps, rules.taps);
    EXPECT_EQ(read.rules.windowWaitsForNewPress, rules.windowWaitsForNewPress);
  }

  std::istringstream olderIn("# A Kelmo session: kelmo --replay FILE WORLD plays it back.\n# seed: 1\n# taps: kept\nseed 1\n");
  const RecordingHeader older = ReadRecordingHeader(olderIn);
  EXPECT_EQ(older.rules.taps, TapRule::KeptEvenUsed);
  EXPECT_FALSE(older.rules.windowWaitsForNewPress);

  std::istringstream scriptIn("# my script\n# taps: kept\nwait 10\n");
  EXPECT_FALSE(ReadRecordingHeader(scriptIn).recording);
}

}  // namespace
}  // namespace kelmo
