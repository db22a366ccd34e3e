// The demo world played by the real application on the headless backend, with scripted
// arrow keys: the player collects ammo, pushes boulders and walks into the next board.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/headless_fixture.h"
#include "support/world_testing.h"
#include "world/world.h"

namespace kelmo {
namespace {

// Holds `key` for exactly `steps` game steps (one every 150 ms of the virtual clock).
std::string Hold(const char* key, int steps) {
  std::ostringstream s;
  s << "down " << key << "\nwait " << 150 * steps << "\nup " << key << "\nwait 40\n";
  return s.str();
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DemoPlay, CollectPushAndCrossIntoTheWorkshop) {
  worldtools::ScratchFolder folder;
  const std::vector<uint8_t> demo = ReadFile(std::string(KELMO_BUILD_DIR) + "/demo.zzt");
  ASSERT_FALSE(demo.empty());
  folder.Write("demo.zzt", demo);

  // The courtyard's player starts at (4, 22); the ammo lies at (20, 21) and (21, 21), the
  // three boulders at (10..12, 15), and rows 11 to 13 are open to the east.
  std::string script = "wait 100\ntap W\nwait 100\ntap Enter\nwait 100\ntap P\nwait 100\n";
  script += Hold("Up", 1) + Hold("Right", 17) + "screen collected\n";
  script += Hold("Up", 6) + Hold("Left", 9) + "screen pushed\n";
  script += Hold("Up", 3) + Hold("Right", 52) + "screen crossed\n";
  HeadlessOptions options;
  options.worldFolder = folder.path();
  const RunResult r = RunHeadless(script, options);
  ASSERT_TRUE(r.scriptError.empty()) << r.scriptError;
  EXPECT_TRUE(r.ended);

  // The courtyard is file board 1; the workshop, file board 2, is current now.
  EXPECT_EQ(gWorld.Ammo, 10);
  ASSERT_EQ(gWorld.CurrentBoard, 3);
  const Board& courtyard = gWorld.Boards[2];
  for (int x = 9; x <= 11; ++x) EXPECT_EQ(courtyard.Tiles[15][x].Element, Boulder) << x;
  EXPECT_EQ(courtyard.Tiles[15][12].Element, Empty);
  EXPECT_EQ(courtyard.Stats[0].X, 60);  // left standing by the east edge
  EXPECT_EQ(courtyard.Stats[0].Y, 12);
  const Board& workshop = gWorld.Boards[3];
  EXPECT_EQ(workshop.Stats[0].X, 4);
  EXPECT_EQ(workshop.Stats[0].Y, 12);
  EXPECT_EQ(workshop.Tiles[12][4].Element, Player);
  EXPECT_EQ(workshop.Tiles[11][3].Element, Empty);  // where the workshop's player stood

  // What the screen showed along the way.
  const Surface& collected = r.surfaces.at("collected");
  EXPECT_EQ(RowText(collected, 8, 73, 4), " 10 ");
  EXPECT_EQ(CellChar(collected, 21, 21), 2);
  EXPECT_EQ(CellAttr(collected, 21, 21), 31);
  EXPECT_EQ(CellChar(collected, 20, 21), ' ');
  const Surface& pushed = r.surfaces.at("pushed");
  EXPECT_EQ(RowText(pushed, 15, 9, 4), "\xfe\xfe\xfe\x02");
  const Surface& crossed = r.surfaces.at("crossed");
  EXPECT_EQ(CellChar(crossed, 4, 12), 2);
  EXPECT_EQ(CellChar(crossed, 20, 5), 178);  // the workshop's inner wall
  EXPECT_EQ(CellChar(crossed, 9, 15), ' ');  // no courtyard boulders left on screen
  EXPECT_EQ(RowText(crossed, 8, 73, 4), " 10 ");
}

}  // namespace
}  // namespace kelmo
