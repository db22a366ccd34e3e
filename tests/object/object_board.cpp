/*
 * Builds the small world that object tests run in and gives them shortcuts to change and inspect
 * it. SetUp starts the platform, input and display and then lays out the board; tests add objects,
 * tick the game and read back tiles, stats, the flash message or the screen. All of it works on
 * the global world and input state, so a test that wants a fresh start midway calls TearDown and
 * then SetUp.
 */
#include "object/object_board.h"

#include "board/random.h"
#include "board/simulation.h"
#include "display/display.h"
#include "input/input.h"
#include "object/object.h"
#include "support/headless_fixture.h"

namespace kelmo {

// Replacing one character by one keeps the length, so positions counted in the test's text also
// hold in the stored program.
std::string Program(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c == '\n') c = '\r';
  }
  return s;
}

void ObjectBoardTest::SetUp() {
  ResetModuleStates();
  SetPlatform(&platform_);
  // platform_ outlives a TearDown and SetUp within one test, so keys held earlier must be released
  // here.
  for (int key = 0; key < 256; ++key) platform_.SetKey(static_cast<uint8_t>(key), false);
  ASSERT_EQ(InitInput(), 0);
  ASSERT_EQ(StartDisplay(), 0);
  SeedRandom(1);

  gWorld.BoardCount = 1;
  gWorld.Boards.resize(2);
  gWorld.CurrentBoard = kBoard;
  Board& b = gWorld.Boards[kBoard];
  for (int y = 0; y < kGridHeight; ++y) {
    for (int x = 0; x < kGridWidth; ++x) {
      const bool ring = x == 0 || y == 0 || x == kGridWidth - 1 || y == kGridHeight - 1;
      b.Tiles[y][x] = ring ? Tile{BoardEdge, 0x1F} : Tile{Empty, 0};
    }
  }
  b.Tiles[25][60] = Tile{Player, 0x1F};
  // The player's stat must name the same square as the player tile above.
  b.Stats[0] = Stat{.Active = true, .X = 60, .Y = 25, .Cycle = 1};
}

void ObjectBoardTest::TearDown() {
  StopDisplay();
  ShutdownInput();
  SetPlatform(nullptr);
}

// Takes the first inactive slot from 1 up, as slot 0 is the player's, and expects one to be free.
// Each call stores its own text, even for an equal program, so a test can rewrite one object's
// text alone.
int16_t ObjectBoardTest::AddObject(int16_t x, int16_t y, std::string_view program, int16_t cycle) {
  Board& b = gWorld.Boards[kBoard];
  int16_t slot = 1;
  while (b.Stats[slot].Active) ++slot;
  gWorld.ProgramTexts.push_back(Program(program));
  const auto index = static_cast<int16_t>(gWorld.ProgramTexts.size() - 1);
  // Positions count from 1 and 0 means halted, so an object with an empty program starts halted.
  b.Stats[slot] = Stat{.Active = true,
                       .X = x,
                       .Y = y,
                       .P1 = 2,
                       .ProgramLength = static_cast<int16_t>(program.size()),
                       .ProgramPos = static_cast<int16_t>(program.empty() ? 0 : 1),
                       .ProgramIndex = index,
                       .Cycle = cycle};
  b.Tiles[y][x] = Tile{Object, 0x0E};
  return slot;
}

Tile& ObjectBoardTest::TileAt(int x, int y) { return gWorld.Boards[kBoard].Tiles[y][x]; }

Stat& ObjectBoardTest::StatIn(int16_t slot) { return gWorld.Boards[kBoard].Stats[slot]; }

void ObjectBoardTest::Tick(int n) {
  for (int i = 0; i < n; ++i) GameTick(0);
}

std::string ObjectBoardTest::Flash() const {
  const BoardInfo& info = gWorld.Boards[kBoard].Info;
  if (info.MessageLength < 2) return {};
  std::string text(info.MessageText.begin(), info.MessageText.begin() + info.MessageLength);
  // Stored as one blank, the text and blanks.
  const size_t last = text.find_last_not_of(' ');
  // With the leading blank at index 0, the last nonblank index equals the text's length: " Hello
  // " gives 5.
  return last == std::string::npos ? std::string() : text.substr(1, last);
}

// Sets both states, so the key counts as down before the next keyboard read and remains down after
// it.
void ObjectBoardTest::Hold(uint8_t key) {
  platform_.SetKey(key, true);
  gInput.KeyState[key] = 128;
}

void ObjectBoardTest::Script(std::string_view text) {
  ParsedScript parsed = ParseScript(text);
  // A failed assertion leaves only this helper; the calling test goes on without the script.
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  platform_.SetScript(std::move(parsed.commands));
}

// Refers to the live buffer, so later drawing changes what the caller sees.
const Surface& ObjectBoardTest::Drawn() { return *platform_.BackBuffer(); }

}  // namespace kelmo
