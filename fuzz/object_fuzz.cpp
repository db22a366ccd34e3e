// Runs a program made of the fuzz bytes on a small board for a bounded number of ticks,
// next to a second object it can send labels to. The first byte chooses the key that
// closes message windows (Escape or Enter) and whether it is held from the start or the
// first window is scrolled before it comes; once down it stays down, so no window blocks.
// With bit 2 set, the next four bytes give the program's length and start position as
// stored in the stat, whether or not they fit the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/random.h"
#include "board/simulation.h"
#include "input/input.h"
#include "object/object.h"
#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace {

using namespace kelmo;

constexpr int kTicks = 48;
constexpr int16_t kBoardIndex = 1;

void AddObject(Board& b, int16_t slot, int16_t x, int16_t y, const std::string& program) {
  gWorld.ProgramTexts.push_back(program);
  b.Stats[slot] = Stat{.Active = true,
                       .X = x,
                       .Y = y,
                       .P1 = 2,
                       .ProgramLength = static_cast<int16_t>(program.size()),
                       .ProgramPos = 1,
                       .ProgramIndex = static_cast<int16_t>(gWorld.ProgramTexts.size() - 1),
                       .Cycle = 1};
  b.Tiles[y][x] = Tile{Object, 0x0E};
}

void BuildWorld(const std::string& program) {
  gWorld = World{};
  gWorld.BoardCount = 1;
  gWorld.Boards.resize(2);
  gWorld.CurrentBoard = kBoardIndex;
  Board& b = gWorld.Boards[kBoardIndex];
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      const bool ring = x == 0 || y == 0 || x == kGridWidth - 1 || y == kGridHeight - 1;
      b.Tiles[y][x] = ring ? Tile{BoardEdge, 0x1F} : Tile{Empty, 0};
    }
  }
  b.Tiles[12][30] = Tile{Player, 0x1F};
  b.Stats[0] = Stat{.Active = true, .X = 30, .Y = 12, .Cycle = 1};
  for (int x = 5; x <= 15; ++x) b.Tiles[5][x] = Tile{Normal, 0x0E};
  b.Tiles[9][10] = Tile{Boulder, 0x07};
  b.Tiles[11][10] = Tile{Key, 0x09};
  b.Tiles[10][11] = Tile{SliderEW, 0x0F};
  AddObject(b, 1, 10, 10, program);
  AddObject(b, 2, 1, 1, "@door\r:go\r/s/e\r#put s gem\r#go\r:touch\rOuch\rTwo\r!go;Again\r");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HeadlessPlatform platform;
  static bool ready = [] {
    SetPlatform(&platform);
    InitInput();
    return true;
  }();
  (void)ready;
  if (size == 0 || size > 32767) return 0;

  const bool enter = (data[0] & 1) != 0;
  const uint8_t closeKey = enter ? KeyEnter : KeyEscape;
  for (const uint8_t key : {KeyEscape, KeyEnter, KeyUp, KeyDown}) platform.SetKey(key, false);
  if ((data[0] & 2) != 0) {
    platform.SetScript(ParseScript(std::string("wait 20\ntap Down\ntap Down\ntap Up\ndown ") +
                                   (enter ? "Enter" : "Escape") + "\nwait 1000000000\n")
                           .commands);
  } else {
    platform.SetKey(closeKey, true);
  }
  PollKeyboard();

  SeedRandom(1);
  gSimulation = {};
  size_t start = 1;
  const bool damaged = (data[0] & 4) != 0 && size >= 5;
  if (damaged) start = 5;
  BuildWorld(std::string(reinterpret_cast<const char*>(data) + start, size - start));
  if (damaged) {
    Stat& s = gWorld.Boards[kBoardIndex].Stats[1];
    s.ProgramLength = static_cast<int16_t>(data[1] | data[2] << 8);
    s.ProgramPos = static_cast<int16_t>(data[3] | data[4] << 8);
  }
  for (int tick = 0; tick < kTicks; ++tick) GameTick(0);
  return 0;
}
