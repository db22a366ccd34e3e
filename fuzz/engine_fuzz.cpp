// The whole engine under fuzzed input: the input is a world file, loaded as the player
// loads it and then played for up to kTicks ticks on the headless backend, drawing for
// real. The keys come from the file itself: header bytes 19..511 carry no field, so byte
// 19 + t gives the keys held at tick t and the bytes after the ticks' ones give the keys
// read by modal loops (the object message window).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board_view.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "platform/host.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr size_t kKeyBytes = 19;
constexpr size_t kTicks = 200;
constexpr size_t kModalBytes = kKeyBytes + kTicks;
constexpr size_t kHeaderBytes = 512;
// A window that has seen this many polls is closed with Escape.
constexpr int kPollsPerWindow = 24;
// More polls than this in one tick means a modal loop that does not end.
constexpr int kPollsPerTick = 1000000;

class FuzzPlatform : public HeadlessPlatform {
 public:
  explicit FuzzPlatform(HeadlessConfig config) : HeadlessPlatform(std::move(config)) {}

  void Start(const uint8_t* header) {
    header_ = header;
    modalAt_ = kModalBytes;
    sinceClose_ = 0;
  }
  // The keys of tick t; polls from here to the next tick are a modal loop's.
  void HoldTick(uint8_t b) {
    std::memset(keys_, 0, sizeof keys_);
    const uint8_t arrows[] = {KeyUp, KeyDown, KeyLeft, KeyRight};
    if (b & 4) keys_[arrows[b & 3]] = 128;
    if (b & 8) keys_[(b & 1) ? KeyRightShift : KeyLeftShift] = 128;
    if (b & 16) keys_[KeySpace] = 128;
    if (b & 32) keys_[KeyT] = 128;
    if (b & 64) keys_[(b & 2) ? KeyEnter : KeyEscape] = 128;
    tickPolls_ = 0;
  }
  const uint8_t (&Keys() const)[256] { return keys_; }

  void ReadKeyboard(uint8_t (&state)[256]) override {
    if (header_ != nullptr) StepModalKeys();
    std::memcpy(state, keys_, sizeof keys_);
  }

  void Stop() { header_ = nullptr; }

 private:
  void StepModalKeys() {
    if (++tickPolls_ > kPollsPerTick) {
      std::fprintf(stderr, "a modal loop polled %d times in one tick\n", kPollsPerTick);
      std::abort();
    }
    std::memset(keys_, 0, sizeof keys_);
    if (++sinceClose_ >= kPollsPerWindow) {
      keys_[KeyEscape] = 128;
      sinceClose_ = 0;
      return;
    }
    const uint8_t b = header_[modalAt_];
    modalAt_ = modalAt_ + 1 < kHeaderBytes ? modalAt_ + 1 : kModalBytes;
    if (b & 1) keys_[KeyUp] = 128;
    if (b & 2) keys_[KeyDown] = 128;
    if (b & 4) keys_[KeyEnter] = 128;
    if (b & 8) keys_[KeyEscape] = 128;
    if (b & (4 | 8)) sinceClose_ = 0;
  }

  uint8_t keys_[256]{};
  const uint8_t* header_ = nullptr;
  size_t modalAt_ = kModalBytes;
  int sinceClose_ = 0;
  int tickPolls_ = 0;
};

FuzzPlatform* gPlatform = nullptr;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// The border ring never changes, but for the message timer's corner.
bool RingIntact(const Board& b) {
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      if (InPlayArea(x, y)) continue;
      const uint8_t e = b.Tiles[y][x].Element;
      if (e != BoardEdge && !(x == 0 && y == 0 && e == MessageTimer)) return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace kelmo

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace kelmo;
  HeadlessConfig config;
  config.appFolder = ExecutableFolder() + "/..";  // the build folder, where the font lies
  gPlatform = new FuzzPlatform(config);
  SetPlatform(gPlatform);
  if (InitInput() < 0 || StartDisplay() < 0) {
    std::fprintf(stderr, "the headless display did not start\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelmo;
  gWorld = World{};
  gSimulation = SimulationState{};
  if (LoadWorldBytes(data, size) != kLoadOk) return 0;
  Check(size >= kHeaderBytes, "a world loaded from less than its header");

  gWorld.CurrentBoard = static_cast<int16_t>(gWorld.StartBoard + 1);
  // A start board the world does not have: the game screen shows nothing and nothing runs.
  const bool playable = IsBoardIndex(gWorld.CurrentBoard);
  ClearScreen();
  DrawBoard(gWorld.CurrentBoard, 0);
  PresentFrame();
  gPlatform->Start(data);
  for (size_t t = 0; t < kTicks; ++t) {
    const uint8_t b = data[kKeyBytes + t];
    gPlatform->HoldTick(b);
    std::memcpy(gInput.KeyState, gPlatform->Keys(), sizeof gInput.KeyState);
    GameTick((b & 128) != 0);
    PresentFrame();
    if (!playable) break;
    Check(IsBoardIndex(gWorld.CurrentBoard), "the current board left the world");
    Check(RingIntact(gWorld.Boards[gWorld.CurrentBoard]), "the border ring changed");
  }
  gPlatform->Stop();
  return 0;
}
