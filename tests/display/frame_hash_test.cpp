// Every picture the player presents, compared with a committed list of hashes: the real
// application runs long scripted plays on the headless backend, and each flip and each
// direct show of the front buffer is hashed (pixels and cell view). Any change to what
// the screen shows, however small, changes a hash.
//
// A picture that differs is reported with the screen it was on, its first differing cell
// and the screen as played: the fixture keeps each picture's cells too, as the changes
// from the one before. After a change that is meant to alter the pictures, regenerate it
// with
//   KELMO_UPDATE_FRAME_HASHES=1 build/debug/tests/kelmo_tests --gtest_filter='FrameHashes.*'
#include <gtest/gtest.h>
#include <zlib.h>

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
#include "platform/surface.h"
#include "shell/shell.h"
#include "world/world.h"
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

// One picture presented: its hash, the screen state and board it was presented on, and
// its cells (character | attribute << 8, row by row).
struct Picture {
  uint64_t hash = 0;
  int32_t state = 0;
  int16_t board = 0;
  std::vector<uint16_t> cells;
};

// The headless backend, noting the front buffer whenever it is shown.
class HashingPlatform : public HeadlessPlatform {
 public:
  explicit HashingPlatform(HeadlessConfig config) : HeadlessPlatform(std::move(config)) {}
  bool Flip() override {
    const bool flipped = HeadlessPlatform::Flip();
    if (flipped) Note(*FrontBuffer());
    return flipped;
  }
  void ShowFront() override {
    HeadlessPlatform::ShowFront();
    if (const Surface* front = FrontBuffer()) Note(*front);
  }
  std::vector<Picture> pictures;

 private:
  void Note(const Surface& s) {
    Picture p{HashPicture(s), gShell.AppState, gWorld.CurrentBoard, std::vector<uint16_t>(s.cellChar.size())};
    for (size_t i = 0; i < s.cellChar.size(); ++i) p.cells[i] = static_cast<uint16_t>(s.cellChar[i] | s.cellAttr[i] << 8);
    pictures.push_back(std::move(p));
  }
};

std::vector<Picture> PlayAndHash(const std::string& folder, const std::string& script) {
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
  return std::move(platform.pictures);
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
  std::vector<Picture> pictures;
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

std::filesystem::path FixturePath() { return std::filesystem::path(__FILE__).parent_path() / "frame_hashes.txt.gz"; }

// The fixture, gzip-compressed text: for each run a line "run NAME COUNT", then COUNT lines
// "HASH STATE BOARD GAP=VALUE ...", the cells that differ from the picture before (all of
// them in a run's first picture), in hexadecimal: each is GAP cells (row by row) after the
// one before it, the first GAP after cell -1, and an empty GAP means 1.
std::vector<PlayRun> ReadFixture() {
  std::vector<PlayRun> runs;
  gzFile in = gzopen(FixturePath().string().c_str(), "rb");
  if (in == nullptr) return runs;
  std::string text;
  char buffer[1 << 16];
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  gzclose(in);
  std::istringstream lines(text);
  std::vector<uint16_t> cells;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "run") {
      runs.emplace_back();
      words >> runs.back().name;
      cells.assign(kCellColumns * kCellRows, 0);
      continue;
    }
    if (runs.empty()) break;
    Picture p;
    p.hash = std::stoull(first, nullptr, 16);
    words >> p.state >> p.board;
    size_t cell = static_cast<size_t>(-1);
    for (std::string change; words >> change;) {
      const size_t at = change.find('=');
      if (at == std::string::npos) break;
      cell += at == 0 ? 1 : std::stoul(change.substr(0, at), nullptr, 16);
      if (cell >= cells.size()) break;
      cells[cell] = static_cast<uint16_t>(std::stoul(change.substr(at + 1), nullptr, 16));
    }
    p.cells = cells;
    runs.back().pictures.push_back(std::move(p));
  }
  return runs;
}

void WriteFixture(const std::vector<PlayRun>& runs) {
  std::ostringstream out;
  out << std::hex;
  for (const PlayRun& run : runs) {
    out << "run " << run.name << " " << std::dec << run.pictures.size() << std::hex << "\n";
    const std::vector<uint16_t>* before = nullptr;
    for (const Picture& p : run.pictures) {
      out << p.hash << std::dec << " " << p.state << " " << p.board << std::hex;
      size_t last = static_cast<size_t>(-1);
      for (size_t i = 0; i < p.cells.size(); ++i) {
        if (before && (*before)[i] == p.cells[i]) continue;
        out << " ";
        if (i - last != 1) out << i - last;
        out << "=" << p.cells[i];
        last = i;
      }
      out << "\n";
      before = &p.cells;
    }
  }
  gzFile file = gzopen(FixturePath().string().c_str(), "wb9");
  ASSERT_NE(file, nullptr) << FixturePath();
  const std::string text = out.str();
  EXPECT_EQ(gzwrite(file, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
  gzclose(file);
}

std::string StateName(int32_t state) {
  switch (state) {
    case StateStop: return "stop";
    case StateTitle: return "title screen";
    case StateSelector: return "file selector";
    case StateQuitPrompt: return "quit prompt";
    case StateGame: return "game";
    case StateExitGamePrompt: return "exit-game prompt";
    default: return "state " + std::to_string(state);
  }
}

std::string CellText(uint16_t cell) {
  std::ostringstream out;
  out << "character " << (cell & 0xFF) << " in attribute 0x" << std::hex << (cell >> 8);
  return out.str();
}

// What a picture that differs from the recorded one shows: where the run was, the first
// cell that differs (or that only the pixels do), and the played screen.
std::string Difference(const Picture& recorded, const Picture& played) {
  std::ostringstream out;
  out << "on the " << StateName(played.state) << ", board " << played.board;
  if (played.state != recorded.state || played.board != recorded.board)
    out << " (recorded: the " << StateName(recorded.state) << ", board " << recorded.board << ")";
  size_t cell = 0;
  while (cell < played.cells.size() && cell < recorded.cells.size() && played.cells[cell] == recorded.cells[cell]) ++cell;
  if (cell < played.cells.size()) {
    out << "; first differing cell: column " << cell % kCellColumns + 1 << ", row " << cell / kCellColumns + 1
        << ", " << CellText(played.cells[cell]) << " where the recording has "
        << (cell < recorded.cells.size() ? CellText(recorded.cells[cell]) : "none");
  } else {
    out << "; every cell is as recorded, only the pixels differ";
  }
  out << "\nthe screen played:\n";
  for (size_t row = 0; row < 25; ++row) {  // the text screen
    for (size_t column = 0; column < static_cast<size_t>(kCellColumns); ++column) {
      const uint8_t c = played.cells[row * kCellColumns + column] & 0xFF;
      out << (c >= 32 && c < 127 ? static_cast<char>(c) : '.');
    }
    out << "\n";
  }
  return out.str();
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
    const std::vector<Picture>& want = recorded[r].pictures;
    const std::vector<Picture>& got = played[r].pictures;
    EXPECT_GT(got.size(), 500u);  // the run really played
    const size_t common = std::min(want.size(), got.size());
    size_t first = 0;
    while (first < common && want[first].hash == got[first].hash) ++first;
    if (first < common) ADD_FAILURE() << "picture " << first << " of " << got.size() << " differs " << Difference(want[first], got[first]);
    EXPECT_EQ(got.size(), want.size());
  }
}

}  // namespace
}  // namespace kelmo
