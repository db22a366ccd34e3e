// Every picture the player presents, compared with a committed list of hashes: the real
// application runs long scripted plays on the headless backend, and each flip and each
// direct show of the front buffer is hashed (pixels and cell view). Any change to what
// the screen shows, however small, changes a hash.
//
// After a change that is meant to alter the pictures, regenerate the list with
//   KELMO_UPDATE_FRAME_HASHES=1 build/debug/tests/kelmo_tests --gtest_filter='FrameHashes.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "soak/soak_worlds.h"
#include "support/headless_fixture.h"
#include "worldtext/world_file.h"
#include "worldtext/world_source.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

uint64_t Mix(uint64_t h, uint32_t word) { return (h ^ word) * 0x100000001b3ull; }

uint64_t HashPicture(const Surface& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint32_t p : s.pixels) h = Mix(h, p);
  for (size_t i = 0; i < s.cellChar.size(); ++i) h = Mix(h, s.cellChar[i] | s.cellAttr[i] << 8);
  return h;
}

// The headless backend, hashing the front buffer whenever it is shown.
class HashingPlatform : public HeadlessPlatform {
 public:
  explicit HashingPlatform(HeadlessConfig config) : HeadlessPlatform(std::move(config)) {}
  bool Flip() override {
    const bool flipped = HeadlessPlatform::Flip();
    if (flipped) hashes.push_back(HashPicture(*FrontBuffer()));
    return flipped;
  }
  void ShowFront() override {
    HeadlessPlatform::ShowFront();
    if (const Surface* front = FrontBuffer()) hashes.push_back(HashPicture(*front));
  }
  std::vector<uint64_t> hashes;
};

std::vector<uint64_t> PlayAndHash(const std::string& folder, const std::string& script) {
  ParsedScript parsed = ParseScript(script);
  EXPECT_TRUE(parsed.ok()) << parsed.error;
  HashingPlatform platform(HeadlessOptions::DefaultTestConfig());
  platform.SetScript(std::move(parsed.commands));
  ResetModuleStates();
  gShell.haveSeed = true;
  gShell.seed = 3;
  gShell.WorldSearchFolder = folder;
  SetPlatform(&platform);
  try {
    Form_Load();
  } catch (const ApplicationEnded&) {
  }
  SetPlatform(nullptr);
  EXPECT_TRUE(platform.ScriptFinished());
  return platform.hashes;
}

// Loads the folder's first world from the selector, shows the title board a while, then
// plays: walks and shots of random length, message windows scrolled and closed, the
// exit-game prompt declined, a visit back to the title screen and a board redraw.
std::string RandomPlay(uint32_t seed, int moves) {
  std::mt19937 rng(seed);
  const char* arrows[] = {"Up", "Down", "Left", "Right"};
  std::ostringstream s;
  s << "wait 100\ntap W\nwait 100\ntap Enter\nwait 1500\ntap P\nwait 300\n";
  for (int i = 0; i < moves; ++i) {
    const char* arrow = arrows[rng() % 4];
    switch (rng() % 12) {
      case 0: s << "down LShift\ndown " << arrow << "\nwait 150\nup " << arrow << "\nup LShift\nwait 40\n"; break;
      case 1: s << "tap Down\nwait 200\ntap Down\nwait 200\ntap Enter\nwait 300\n"; break;
      case 2: s << "tap Q\nwait 100\ntap N\nwait 200\n"; break;
      case 3: s << "tap Escape\nwait 700\ntap P\nwait 300\n"; break;
      case 4: s << "down F12\nwait 50\nup F12\nwait 200\n"; break;
      default: s << "down " << arrow << "\nwait " << 150 * (1 + rng() % 4) << "\nup " << arrow << "\nwait 40\n";
    }
  }
  return s.str();
}

// A board that blinks and overflows a frame's cell record: gems and walls in blinking
// colours, a lion, and an object that turns every gem into a fake wall and back three
// times a tick (more than 4096 cells drawn between two frames).
const char* kBlinkAndFloodWorld = R"(
health 100
board 0 "Blink and flood"
legend @ player white-on-blue
legend * gem 0x8D
legend # normal 0xCE
legend L lion lightred
legend O object white
|############################################################
|#@     *  *  *  *  *  *  *  *  *  *  *  *  *  *  *  *  *   #
|#  L   ********************************************        #
|#      ********************************************     O  #
|#      ********************************************        #
|############################################################
stat @ cycle 1
stat L cycle 2
stat O cycle 1 p1 2
program
:loop
#change gem fake
#change fake gem
#change gem fake
#change fake gem
#change gem fake
#change fake gem
#loop
end
)";

struct PlayRun {
  std::string name;
  std::vector<uint64_t> hashes;
};

std::vector<PlayRun> PlayAll() {
  std::vector<PlayRun> runs;
  {
    worldtools::ScratchFolder folder;
    folder.Write("demo.zzt", worldtools::ReadFileBytes(std::string(KELMO_BUILD_DIR) + "/demo.zzt"));
    runs.push_back({"demo", PlayAndHash(folder.path(), RandomPlay(11, 160))});
  }
  {
    worldtools::ScratchFolder folder;
    folder.Write("soak.zzt", worldtools::WriteWorldFile(soak::GenerateSoakWorld(5)));
    runs.push_back({"soak", PlayAndHash(folder.path(), RandomPlay(12, 120))});
  }
  {
    worldtools::ScratchFolder folder;
    folder.Write("flood.zzt", worldtools::CompileWorldSource(kBlinkAndFloodWorld));
    runs.push_back({"flood", PlayAndHash(folder.path(), RandomPlay(13, 40))});
  }
  return runs;
}

std::filesystem::path FixturePath() { return std::filesystem::path(__FILE__).parent_path() / "frame_hashes.txt"; }

// The fixture: a line "run NAME COUNT" and then COUNT hashes, one a line, for each run.
std::vector<PlayRun> ReadFixture() {
  std::vector<PlayRun> runs;
  std::ifstream in(FixturePath());
  std::string word;
  while (in >> word) {
    if (word != "run") break;
    PlayRun run;
    size_t count = 0;
    in >> run.name >> count;
    for (size_t i = 0; i < count && in >> word; ++i) run.hashes.push_back(std::stoull(word, nullptr, 16));
    runs.push_back(std::move(run));
  }
  return runs;
}

void WriteFixture(const std::vector<PlayRun>& runs) {
  std::ofstream out(FixturePath());
  for (const PlayRun& run : runs) {
    out << "run " << run.name << " " << run.hashes.size() << "\n";
    for (uint64_t h : run.hashes) out << std::hex << h << std::dec << "\n";
  }
}

TEST(FrameHashes, EveryPresentedPictureMatchesTheRecordedRun) {
  const std::vector<PlayRun> played = PlayAll();
  if (std::getenv("KELMO_UPDATE_FRAME_HASHES")) {
    WriteFixture(played);
    GTEST_SKIP() << "wrote " << FixturePath();
  }
  const std::vector<PlayRun> recorded = ReadFixture();
  ASSERT_EQ(recorded.size(), played.size()) << "missing or damaged " << FixturePath();
  for (size_t r = 0; r < played.size(); ++r) {
    SCOPED_TRACE(played[r].name);
    ASSERT_EQ(recorded[r].name, played[r].name);
    EXPECT_GT(played[r].hashes.size(), 500u);  // the run really played
    const size_t common = std::min(recorded[r].hashes.size(), played[r].hashes.size());
    size_t first = 0;
    while (first < common && recorded[r].hashes[first] == played[r].hashes[first]) ++first;
    EXPECT_EQ(first, common) << "picture " << first << " of the run differs";
    EXPECT_EQ(played[r].hashes.size(), recorded[r].hashes.size());
  }
}

}  // namespace
}  // namespace kelmo
