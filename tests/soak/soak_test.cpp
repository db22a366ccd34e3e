// Long play of generated worlds with random keys, checking after every tick that the
// world stays whole: stats on the grid, the player in slot 0, the border ring intact,
// counters moved only by the rules, and every changed cell redrawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_view.h"
#include "board/random.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "soak/soak_worlds.h"
#include "support/headless_fixture.h"
#include "worldtext/world_file.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo::soak {
namespace {

constexpr int kTicksPerWorld = 100000;

// Thrown from inside the engine when a modal loop polls without end.
struct StuckInTick {};

// The headless backend with keys held by the test. Polls made inside a tick come from a
// modal loop (the object message window): they scroll a little, then close it.
class SoakPlatform : public HeadlessPlatform {
 public:
  explicit SoakPlatform(HeadlessConfig config) : HeadlessPlatform(std::move(config)) {}

  void Hold(const uint8_t (&keys)[256]) { std::memcpy(keys_, keys, sizeof keys_); }
  void BeginTick() {
    inTick_ = true;
    tickPolls_ = 0;
  }
  void EndTick() { inTick_ = false; }
  int64_t ModalPolls() const { return modalPolls_; }
  int64_t Closes() const { return closes_; }

  void ReadKeyboard(uint8_t (&state)[256]) override {
    if (inTick_) StepModalKeys();
    std::memcpy(state, keys_, sizeof keys_);
  }

 private:
  void StepModalKeys() {
    ++modalPolls_;
    if (++tickPolls_ > 100000) throw StuckInTick{};
    std::memset(keys_, 0, sizeof keys_);
    if (sinceClose_++ < closeAfter_) {
      const uint8_t scroll[] = {0, KeyUp, KeyDown, KeyDown};
      if (const uint8_t key = scroll[rng_() % 4]) keys_[key] = 128;
      return;
    }
    keys_[rng_() % 3 == 0 ? KeyEnter : KeyEscape] = 128;
    ++closes_;
    sinceClose_ = 0;
    closeAfter_ = static_cast<int>(rng_() % 5);
  }

  uint8_t keys_[256]{};
  bool inTick_ = false;
  int tickPolls_ = 0;
  int64_t modalPolls_ = 0;
  int64_t closes_ = 0;
  int sinceClose_ = 0;
  int closeAfter_ = 3;
  std::mt19937 rng_{99};
};

// How many tiles of each element the playing area of one board holds.
struct Census {
  std::array<int, 256> of{};
  int Cats() const { return of[Lion] + of[Tiger]; }
};

// The elements a soak world holds at the start or that the rules can make.
constexpr std::array<bool, 256> kMayAppear = [] {
  std::array<bool, 256> may{};
  for (const uint8_t e : {Empty, Player, Ammo, Torch, Gem, Key, Door, Bomb, Bullet, Water, Forest, Solid,
                          Normal, Breakable, Boulder, SliderNS, SliderEW, Fake, Invisible, Object, Pusher,
                          Lion, Tiger, TextBlue, TextGreen, TextCyan, TextRed, TextPurple, TextYellow,
                          TextWhite}) {
    may[e] = true;
  }
  return may;
}();

Census Count(const Board& b) {
  Census c;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) ++c.of[b.Tiles[y][x].Element];
  }
  return c;
}

// The census of a board from the one it had when its tiles were `before`: only rows that
// changed are looked at.
Census Recount(Census c, const Board& b, const Tile (&before)[kGridHeight][kGridWidth]) {
  for (int y = 1; y <= kBoardHeight; ++y) {
    if (std::memcmp(b.Tiles[y], before[y], sizeof before[y]) == 0) continue;
    for (int x = 1; x <= kBoardWidth; ++x) {
      --c.of[before[y][x].Element];
      ++c.of[b.Tiles[y][x].Element];
    }
  }
  return c;
}

// The faults of one board's structure, or the empty text.
std::string BoardFaults(int16_t board, const Census& c) {
  const Board& b = gWorld.Boards[board];
  std::ostringstream out;
  const Tile edge{BoardEdge, 0x1F};
  auto ring = [&](int x, int y) {
    const Tile t = b.Tiles[y][x];
    const bool timerCorner = x == 0 && y == 0 && t == Tile{MessageTimer, 0};
    if (!(t == edge) && !timerCorner) out << "ring cell " << x << "," << y << " holds " << int(t.Element) << "; ";
  };
  for (int x = 0; x < kGridWidth; ++x) {
    ring(x, 0);
    ring(x, kGridHeight - 1);
  }
  for (int y = 1; y < kGridHeight - 1; ++y) {
    ring(0, y);
    ring(kGridWidth - 1, y);
  }
  const Stat& player = b.Stats[0];
  if (!player.Active || !InPlayArea(player.X, player.Y) ||
      b.Tiles[player.Y][player.X].Element != Player) {
    out << "slot 0 is not the player (" << player.X << "," << player.Y << "); ";
  }
  if (c.of[Player] != 1) out << c.of[Player] << " player tiles; ";
  for (int e = 0; e < 256; ++e) {
    if (c.of[e] != 0 && !kMayAppear[e]) out << c.of[e] << " tiles of element " << e << "; ";
  }
  for (int slot = 0; slot < kStatSlots; ++slot) {
    const Stat& s = b.Stats[slot];
    if (!s.Active) continue;
    if (slot >= kCreatableSlots) out << "slot " << slot << " came alive; ";
    const bool timer = s.X == 0 && s.Y == 0;
    if (timer && (b.Tiles[0][0].Element != MessageTimer || s.P2 > 31)) out << "stray timer in slot " << slot << "; ";
    if (!timer && !InPlayArea(s.X, s.Y)) out << "slot " << slot << " at " << s.X << "," << s.Y << "; ";
    if (s.ProgramIndex < 0 || static_cast<size_t>(s.ProgramIndex) >= gWorld.ProgramTexts.size()) {
      out << "slot " << slot << " ProgramIndex " << s.ProgramIndex << "; ";
    } else if (s.ProgramIndex > 0) {
      const auto length = static_cast<int>(gWorld.ProgramTexts[s.ProgramIndex].size());
      if (s.ProgramLength != length) out << "slot " << slot << " ProgramLength " << s.ProgramLength << "; ";
      if (s.ProgramPos < 0 || s.ProgramPos > length + 1) out << "slot " << slot << " ProgramPos " << s.ProgramPos << "; ";
    }
  }
  return out.str();
}

// A stat that does not stand on an element of its own kind near (x, y) (one whose tile an
// object replaced, or one loaded onto an inert element): when the player steps or enters
// onto it, it runs as a second player in the same tick.
bool GhostNear(int16_t board, int x, int y) {
  const Board& b = gWorld.Boards[board];
  for (int slot = 1; slot < kStatSlots; ++slot) {
    const Stat& s = b.Stats[slot];
    if (!s.Active || std::abs(s.X - x) + std::abs(s.Y - y) > 3 || !InGrid(s.X, s.Y)) continue;
    switch (b.Tiles[s.Y][s.X].Element) {
      case Bomb: case Bullet: case Object: case Pusher: case Lion: case Tiger: break;
      default: return true;
    }
  }
  return false;
}

struct Counters {
  int16_t ammo, gems, score, torches, health;
  std::array<bool, 8> keys;
};

Counters Snapshot() {
  return {gWorld.Ammo, gWorld.Gems, gWorld.Score, gWorld.Torches, gWorld.Health, gWorld.Keys};
}

struct KeyChoice {
  uint8_t keys[256]{};
  bool shift = false;
  int arrow = 0;  // the arrow held, 0 for none
};

KeyChoice RandomKeys(std::mt19937& rng) {
  KeyChoice k;
  const uint8_t arrows[] = {KeyUp, KeyDown, KeyLeft, KeyRight};
  const int r = static_cast<int>(rng() % 100);
  if (r < 12) return k;
  if (r < 94) {
    k.arrow = arrows[rng() % 4];
    k.keys[k.arrow] = 128;
    if (r >= 80) {
      k.shift = true;
      k.keys[rng() % 2 ? KeyLeftShift : KeyRightShift] = 128;
    }
    return k;
  }
  const uint8_t others[] = {KeySpace, KeyT, KeyEscape, KeyEnter, KeyLeftShift};
  k.keys[others[rng() % 5]] = 128;
  return k;
}

struct SoakReport {
  int64_t boardChanges = 0;
  int64_t pickups = 0;
  int64_t shots = 0;
  int64_t modalPolls = 0;
  std::vector<bool> visited = std::vector<bool>(kSoakBoards + 1, false);
};

class Soak : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override {
    ResetModuleStates();
    HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
    platform_ = std::make_unique<SoakPlatform>(config);
    SetPlatform(platform_.get());
    ASSERT_GE(InitInput(), 0);
    ASSERT_EQ(StartDisplay(), 0);
  }
  void TearDown() override {
    StopDisplay();
    ShutdownInput();
    SetPlatform(nullptr);
    ResetModuleStates();
  }

  // Checks the cells whose tile changed in the tick against the screen.
  std::string StaleCells(int16_t board, const Tile (&before)[kGridHeight][kGridWidth]) {
    const Surface* front = platform_->FrontBuffer();
    if (front == nullptr) return {};
    const Board& b = gWorld.Boards[board];
    std::ostringstream out;
    // Row 25 carries the flash messages; cell (1, 1) the mark of a bad step letter.
    for (int y = 1; y < kBoardHeight; ++y) {
      for (int x = 1; x <= kBoardWidth; ++x) {
        if (b.Tiles[y][x] == before[y][x] || (x == 1 && y == 1)) continue;
        const Appearance a = TileAppearance(board, static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        const size_t cell = static_cast<size_t>(y - 1) * kCellColumns + static_cast<size_t>(x - 1);
        if (front->cellChar[cell] != a.character || front->cellAttr[cell] != a.attribute) {
          out << "cell " << x << "," << y << " (element " << int(b.Tiles[y][x].Element) << ") not redrawn; ";
        }
      }
    }
    return out.str();
  }

  std::unique_ptr<SoakPlatform> platform_;
};

TEST_P(Soak, PlaysGeneratedWorldWithRandomKeys) {
  const uint32_t seed = GetParam();
  const std::vector<uint8_t> file = worldtools::WriteWorldFile(GenerateSoakWorld(seed));
  ASSERT_EQ(LoadWorldBytes(file.data(), file.size()), kLoadOk);
  SeedRandom(seed);
  std::mt19937 rng(seed);

  const int16_t boardCount = gWorld.BoardCount;
  std::vector<size_t> textLengths;
  for (const std::string& t : gWorld.ProgramTexts) textLengths.push_back(t.size());
  gWorld.CurrentBoard = static_cast<int16_t>(gWorld.StartBoard + 1);
  ClearScreen();
  DrawBoard(gWorld.CurrentBoard, 0);
  PresentFrame();

  SoakReport report;
  KeyChoice keys;
  Census census = Count(gWorld.Boards[gWorld.CurrentBoard]);
  Tile before[kGridHeight][kGridWidth];
  bool titleMode = false;
  for (int tick = 1; tick <= kTicksPerWorld; ++tick) {
    // Mostly play; every fourth stretch of 5000 ticks runs as on the title screen.
    const bool title = (tick / 5000) % 4 == 3;
    if (titleMode && !title) DrawBoard(gWorld.CurrentBoard, 0);
    titleMode = title;
    if (rng() % 4 == 0) keys = RandomKeys(rng);
    platform_->Hold(keys.keys);
    std::memcpy(gInput.KeyState, keys.keys, sizeof keys.keys);

    const int16_t board = gWorld.CurrentBoard;
    const Counters was = Snapshot();
    const Stat playerWas = gWorld.Boards[board].Stats[0];
    bool ghost = GhostNear(board, playerWas.X, playerWas.Y);
    std::memcpy(before, gWorld.Boards[board].Tiles, sizeof before);
    platform_->BeginTick();
    try {
      GameTick(title);
    } catch (const StuckInTick&) {
      FAIL() << "world " << seed << " tick " << tick << ": a modal loop polled 100000 times";
    }
    platform_->EndTick();
    PresentFrame();

    const Counters now = Snapshot();
    std::ostringstream fault;
    if (gWorld.BoardCount != boardCount || gWorld.Boards.size() != static_cast<size_t>(boardCount) + 1) {
      fault << "board count changed; ";
    }
    if (!IsBoardIndex(gWorld.CurrentBoard)) {
      FAIL() << "world " << seed << " tick " << tick << ": current board " << gWorld.CurrentBoard;
    }
    const int16_t after = gWorld.CurrentBoard;
    if (after != board) {
      const Stat& p = gWorld.Boards[after].Stats[0];
      ghost = ghost || GhostNear(after, p.X, p.Y);
    }
    report.visited[static_cast<size_t>(after)] = true;
    const Census next = after == board ? Recount(census, gWorld.Boards[after], before) : Count(gWorld.Boards[after]);
    fault << BoardFaults(after, next);

    // Counters: only the player's pick-ups, its shots and the bullets' kills move them,
    // and nothing wraps.
    const bool saturated = now.gems == 32767 || now.health == 32767 || now.score == 32767;
    if (now.gems < was.gems || now.health < was.health || now.torches < was.torches || now.score < was.score) {
      fault << "a counter fell; ";
    }
    if (now.ammo < 0) fault << "ammo " << now.ammo << "; ";
    if (!saturated && now.health - now.gems != was.health - was.gems) fault << "health and gems apart; ";
    const int bounty = (now.score - 10 * now.gems) - (was.score - 10 * was.gems);
    if (!saturated && bounty < 0) fault << "score fell behind the gems; ";
    const bool took = now.gems != was.gems || now.torches != was.torches || now.keys != was.keys ||
                      now.ammo > was.ammo;
    if (took) ++report.pickups;
    if (now.ammo < was.ammo) ++report.shots;
    if (after != board) {
      ++report.boardChanges;
      if ((took || now.ammo != was.ammo) && !ghost) fault << "counters changed while crossing; ";
    } else {
      if (next.of[Torch] > census.of[Torch] || next.of[Ammo] > census.of[Ammo] || next.Cats() > census.Cats()) {
        fault << "torches, ammo or creatures appeared; ";
      }
      if (now.torches - was.torches > census.of[Torch] - next.of[Torch]) fault << "torches from nowhere; ";
      if (now.ammo > was.ammo && (now.ammo - was.ammo > 5 * (census.of[Ammo] - next.of[Ammo]) ||
                                  ((now.ammo - was.ammo) % 5 != 0 && now.ammo != 32767))) {
        fault << "ammo from nowhere; ";
      }
      if (!saturated && bounty > 2 * (census.Cats() - next.Cats())) fault << "score without a kill; ";
      if (now.ammo < was.ammo && !(keys.shift && keys.arrow != 0)) fault << "a shot without shift and arrow; ";
      if (took) {
        // A pick-up is the player's step onto the cell ahead in the direction of the arrow
        // held (a pusher may shove it on or back afterwards).
        const int sx = keys.arrow == KeyLeft ? -1 : keys.arrow == KeyRight ? 1 : 0;
        const int sy = keys.arrow == KeyUp ? -1 : keys.arrow == KeyDown ? 1 : 0;
        const int ax = playerWas.X + sx;
        const int ay = playerWas.Y + sy;
        const uint8_t ahead = keys.arrow != 0 && InPlayArea(ax, ay) ? before[ay][ax].Element : uint8_t{Empty};
        const uint8_t taken = now.gems != was.gems       ? Gem
                              : now.torches != was.torches ? Torch
                              : now.ammo > was.ammo       ? Ammo
                              : std::count(now.keys.begin(), now.keys.end(), true) >
                                      std::count(was.keys.begin(), was.keys.end(), true)
                                  ? Key
                                  : Door;
        if (keys.shift || keys.arrow == 0 || (ahead != taken && !ghost)) {
          fault << "a pick-up of element " << int(taken) << " with element " << int(ahead) << " ahead; ";
        }
      }
      if (!title) fault << StaleCells(after, before);
    }
    census = next;
    const std::string faults = fault.str();
    ASSERT_TRUE(faults.empty()) << "world " << seed << " tick " << tick << ": " << faults;
  }

  // Nothing lost: every board whole, every program text still its length.
  for (int16_t b = 1; b <= gWorld.BoardCount; ++b) {
    EXPECT_EQ(BoardFaults(b, Count(gWorld.Boards[b])), "") << "world " << seed << " board " << b;
  }
  ASSERT_EQ(gWorld.ProgramTexts.size(), textLengths.size());
  for (size_t i = 0; i < textLengths.size(); ++i) EXPECT_EQ(gWorld.ProgramTexts[i].size(), textLengths[i]);
  report.modalPolls = platform_->ModalPolls();
  const auto visited = std::count(report.visited.begin(), report.visited.end(), true);
  std::printf("world %u: %lld crossings, %lld pick-ups, %lld shots, %lld window polls, %lld closing keys, %d boards seen\n", seed,
              static_cast<long long>(report.boardChanges), static_cast<long long>(report.pickups),
              static_cast<long long>(report.shots), static_cast<long long>(report.modalPolls), static_cast<long long>(platform_->Closes()),
              static_cast<int>(visited));
  // The random play still does what it is there to check: each world's run crosses
  // boards, picks things up, shoots, answers message windows and sees every board of the
  // square (the fewest of the four worlds: 64 crossings, 51 pick-ups, 86 shots, 69 window
  // polls, 23 closing keys).
  EXPECT_GE(report.boardChanges, 20) << "world " << seed;
  EXPECT_GE(report.pickups, 20) << "world " << seed;
  EXPECT_GE(report.shots, 20) << "world " << seed;
  EXPECT_GE(report.modalPolls, 20) << "world " << seed;
  EXPECT_GE(platform_->Closes(), 10) << "world " << seed;
  EXPECT_EQ(visited, kSoakBoards - 1) << "world " << seed;  // the square of boards 1 to 4
}

INSTANTIATE_TEST_SUITE_P(Worlds, Soak, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace kelmo::soak
