/*
 * Hands world files to the loader and compares its result code and the global gWorld with what
 * each file should give. Most files are compiled in memory from a short world source, and some are
 * then patched, cut or built by hand so that one field lies. gWorld is shared by the tests and
 * outlives a failed load, so a test that asks what such a load kept first puts known values there.
 * Board N of a source is found at gWorld.Boards[N + 1].
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/world_testing.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {
namespace {

using worldtools::CompileWorldSource;
using worldtools::LoadWorldSource;
using worldtools::ScratchFolder;
using Bytes = std::vector<uint8_t>;

int16_t Load(const Bytes& bytes) { return LoadWorldBytes(bytes.data(), bytes.size()); }

// Writes v low byte first over two bytes already in the buffer, so at + 1 must be inside it. The
// cast to unsigned comes before the shift so that no sign bits come down: -2 becomes FE FF.
void PutI16(Bytes& bytes, size_t at, int16_t v) {
  bytes[at] = static_cast<uint8_t>(v & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

// A world that leaves a recognisable mark, to see what a failed load kept.
void LoadMarkerWorld() {
  // An ASSERT in a helper ends only the helper, so a test calling it goes on even when this load
  // fails.
  ASSERT_EQ(LoadWorldSource("ammo 77\nboard 0\nboard 1\nboard 2\n"), 0);
  gWorld.Score = 11;
  gWorld.Torches = 12;
  gWorld.CurrentBoard = 3;
}

// A bare 512-byte header: the FF FF mark, then at offset 2 the number of the last board, so 0
// stands for one board and 255 for 256.
Bytes Header(int16_t lastBoard) {
  Bytes bytes(512, 0);
  bytes[0] = bytes[1] = 0xFF;
  PutI16(bytes, 2, lastBoard);
  return bytes;
}

TEST(LoadWorld, HeaderChecksLeaveThePreviousWorld) {
  // The 600 letters keep the file longer than 512 bytes once its header is cut off, so it fails on
  // its first two bytes (-3) and not on its length (-4).
  Bytes brd = CompileWorldSource("board 0\nstat 1,1\nprogram\n" + std::string(600, 'x') + "\nend\n");
  brd.erase(brd.begin(), brd.begin() + 512);  // a lone board starts with its size
  // The 511 bytes are all FF, so only their number can refuse them; a last board of 256 or -1 lies
  // just outside 0 to 255.
  const struct {
    const char* name;
    Bytes bytes;
    int16_t result;
  } cases[] = {
      {"511 bytes", Bytes(511, 0xFF), -4},
      {"512 zero bytes", Bytes(512, 0), -3},
      {"second byte not FF", [] { Bytes b = Header(0); b[1] = 0xFE; return b; }(), -3},
      {"board count 256", Header(256), -4},
      {"board count -1", Header(-1), -4},
      {"single board file", brd, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMarkerWorld();
    EXPECT_EQ(Load(c.bytes), c.result);
    EXPECT_EQ(gWorld.Ammo, 77);
    EXPECT_EQ(gWorld.BoardCount, 3);
    EXPECT_EQ(gWorld.Boards.size(), 4u);
  }
}

TEST(LoadWorld, OpensFilesByPath) {
  ScratchFolder folder;
  EXPECT_EQ(LoadWorld(folder.path() + "/missing.zzt"), -2);
  EXPECT_EQ(LoadWorld(folder.path()), -2);
  // A device without an end: -2 shows that it is refused as something that cannot be opened, while
  // a file read and found too large would give -3.
  EXPECT_EQ(LoadWorld("/dev/zero"), -2);
  EXPECT_EQ(LoadWorld(folder.Write("empty.zzt", std::string())), -4);
  const std::string path = folder.Write("World.ZZT", CompileWorldSource("gems 3\nboard 0\n"));
  EXPECT_EQ(LoadWorld(path), 0);
  EXPECT_EQ(gWorld.Gems, 3);
}

// Each result in the words the title screen's message, the checker and the page show.
TEST(LoadWorld, SaysWhyInWordsWithTheSizeAndTheCode) {
  // One code can have several wordings, picked by the size: -4 below 512 bytes tells where the
  // file ends, from 512 on that the header is damaged. The largest size is 512 + 256 * (2 + 32767)
  // = 8389376, a header and 256 full boards, each with its two size bytes.
  const struct {
    int16_t code;
    size_t size;
    const char* words;
  } cases[] = {
      {kLoadReadFailed, 700, "not a world file: it ends after 700 bytes, inside its boards, or a board is damaged (code -1)"},
      {kLoadBadHeader, 1, "not a world file: it ends after 1 byte, inside the header (code -4)"},
      {kLoadBadHeader, 512, "not a world file: its header is damaged (code -4)"},
      {kLoadNotWorld, 600, "not a world file: it does not begin as one (code -3)"},
      {kLoadNotWorld, kMaxWorldFileBytes + 1,
       "not a world file: it has 8389377 bytes, and a world file has at most 8389376 (code -3)"},
      {kLoadCannotOpen, 0, "the file could not be opened (code -2)"},
      {kLoadNoMemory, 9000, "not enough memory to load it (code -6)"},
      {-5, 9000, "the player refuses it (code -5)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadResultText(c.code, c.size), c.words);

  ScratchFolder folder;
  const std::string path = folder.Write("short.zzt", std::string("Hello\n"));
  std::string problem;
  EXPECT_EQ(LoadWorld(path, &problem), kLoadBadHeader);
  EXPECT_EQ(problem, "cannot load " + path + ": not a world file: it ends after 6 bytes, inside the header (code -4)");
}

TEST(LoadWorld, ReadsCountersAndKeysButNotScoreTorchesOrCurrentBoard) {
  LoadMarkerWorld();
  ASSERT_EQ(LoadWorldSource("ammo -5\ngems 300\nhealth 100\nkeys blue red white\nstartboard 4\n"
                            "board 0\n"),
            0);
  EXPECT_EQ(gWorld.BoardCount, 1);
  EXPECT_EQ(gWorld.Boards.size(), 2u);  // board-count field 0: one board, at index 1
  EXPECT_EQ(gWorld.Ammo, -5);
  EXPECT_EQ(gWorld.Gems, 300);
  EXPECT_EQ(gWorld.Health, 100);
  EXPECT_EQ(gWorld.StartBoard, 4);
  const std::array<bool, 8> keys{false, true, false, false, true, false, false, true};
  EXPECT_EQ(gWorld.Keys, keys);
  EXPECT_EQ(gWorld.Score, 11);
  EXPECT_EQ(gWorld.Torches, 12);
  EXPECT_EQ(gWorld.CurrentBoard, 3);
  // Index 0 of the texts is an empty one that stats without a program point to, so it is there
  // even when the world has no programs.
  EXPECT_EQ(gWorld.ProgramTexts, std::vector<std::string>{""});
}

TEST(LoadWorld, BadKeyByteEndsTheLoadWithEarlierKeysSet) {
  LoadMarkerWorld();
  // With all keys set beforehand, a true Keys[3] is the old value: the load stopped at the third
  // byte, a 2, before storing it.
  gWorld.Keys.fill(true);
  EXPECT_EQ(LoadWorldSource("keys 1 1 2 0 0 0 0\nboard 0\nboard 1\n"), -4);
  EXPECT_TRUE(gWorld.Keys[1]);
  EXPECT_TRUE(gWorld.Keys[2]);
  EXPECT_TRUE(gWorld.Keys[3]);  // not reached
  // The world was already replaced by the new, cleared board list.
  EXPECT_EQ(gWorld.BoardCount, 2);
  EXPECT_EQ(gWorld.Boards.size(), 3u);
  EXPECT_EQ(gWorld.Ammo, 0);
  EXPECT_EQ(gWorld.Boards[1].Tiles[0][0].Element, Empty);
}

TEST(LoadWorld, BoardTilesExitsAndBorder) {
  ASSERT_EQ(LoadWorldSource(R"(
    legend # solid 0x0E
    legend k key lightblue
    board 0
    exits north 0 south 1 west 5 east 255
    |#k
    | #
    text 60,25 red "A"
  )"),
            0);
  // The file counts boards from 0 and gWorld from 1, so an exit to 1 is stored as 2 and one to 255
  // as 256, while 0 stays 0. Tiles are indexed row first: Tiles[25][60] is x 60, y 25.
  const Board& b = gWorld.Boards[1];
  EXPECT_EQ(b.Tiles[1][1], (Tile{Solid, 0x0E}));
  EXPECT_EQ(b.Tiles[1][2], (Tile{Key, 0x09}));
  EXPECT_EQ(b.Tiles[1][3], (Tile{Empty, 0}));
  EXPECT_EQ(b.Tiles[2][2], (Tile{Solid, 0x0E}));
  EXPECT_EQ(b.Tiles[25][60], (Tile{TextRed, 'A'}));
  EXPECT_EQ(b.Info.ExitNorth, 0);
  EXPECT_EQ(b.Info.ExitSouth, 2);
  EXPECT_EQ(b.Info.ExitWest, 6);
  EXPECT_EQ(b.Info.ExitEast, 256);
  EXPECT_EQ(b.Info.MessageLength, 0);
  for (int x = 0; x < kGridWidth; ++x) {
    for (int y = 0; y < kGridHeight; ++y) {
      if (!InPlayArea(x, y)) {
        EXPECT_EQ(b.Tiles[y][x], (Tile{BoardEdge, 0x1F})) << x << "," << y;
      }
    }
  }
  for (const Stat& s : b.Stats) EXPECT_FALSE(s.Active);
}

// A one-board file whose tile runs are replaced by the given triples.
Bytes WithRuns(const Bytes& runs) {
  // Only the runs are exchanged; the size field keeps the plain board's value, which does not
  // matter as no second board has to be found by it. The stat at 3,4 comes after the runs and
  // tells whether reading them stopped at the right byte.
  const Bytes plain = CompileWorldSource("board 0\nstat 3,4 cycle 9\n");
  // The plain board is all empty: its runs are 5 runs of 255 and one of 225.
  const size_t runsAt = 512 + 53, runsEnd = runsAt + 6 * 3;
  Bytes bytes(plain.begin(), plain.begin() + runsAt);
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  bytes.insert(bytes.end(), plain.begin() + runsEnd, plain.end());
  return bytes;
}

TEST(LoadWorld, TileRuns) {
  // Exactly 1500 cells: 5 runs of 250 solid, a run of count 0 in between, then 250 gems.
  Bytes exact;
  // The 1250 solid cells end at row 21, column 50, since 20 * 60 + 50 = 1250. The run of 0 must
  // add nothing: taken as 256 it would put boulders before the gems.
  for (int i = 0; i < 5; ++i) exact.insert(exact.end(), {250, Solid, 1});
  exact.insert(exact.end(), {0, Boulder, 2});
  exact.insert(exact.end(), {250, Gem, 3});
  ASSERT_EQ(Load(WithRuns(exact)), 0);
  const Board& b = gWorld.Boards[1];
  EXPECT_EQ(b.Tiles[1][1], (Tile{Solid, 1}));
  EXPECT_EQ(b.Tiles[21][50], (Tile{Solid, 1}));  // cell 1250
  EXPECT_EQ(b.Tiles[21][51], (Tile{Gem, 3}));
  EXPECT_EQ(b.Tiles[25][60], (Tile{Gem, 3}));
  EXPECT_EQ(b.Stats[0].X, 3);  // the fields after the runs were found
  EXPECT_EQ(b.Stats[0].Cycle, 9);

  // A last run that overshoots into row 26 is taken, and the border covers it.
  Bytes into26;
  for (int i = 0; i < 5; ++i) into26.insert(into26.end(), {255, Solid, 1});
  into26.insert(into26.end(), {224, Gem, 3, 61, Gem, 3});  // 1499 placed, then 61 more
  EXPECT_EQ(Load(WithRuns(into26)), 0);
  EXPECT_EQ(gWorld.Boards[1].Tiles[25][60], (Tile{Gem, 3}));
  EXPECT_EQ(gWorld.Boards[1].Tiles[26][60], (Tile{BoardEdge, 0x1F}));
  Bytes past26 = into26;
  past26[past26.size() - 3] = 62;  // one cell into row 27
  EXPECT_EQ(Load(WithRuns(past26)), -1);
}

TEST(LoadWorld, StatsAndProgramsAcrossBoards) {
  ASSERT_EQ(LoadWorldSource(R"(
    board 0
    stat 1,1
    stat 2,1 length -3
    stat 3,1 length 0
    stat 4,1 step -1 1 cycle 3 p1 65 p2 1 p3 255 under gem 7
    program
    @first
    #end
    end
    stat 255,255
    board 1
    stat 5,5
    stat 6,6
    board 2
    stat 7,7 cycle 1
    program nocr
    #end
    end
  )"),
            0);
  const auto& first = gWorld.Boards[1].Stats;
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(first[j].Active) << j;
  EXPECT_FALSE(first[5].Active);
  // A length of 0 or less brings no text: the index and the position stay 0, where a stat with a
  // program starts at position 1.
  EXPECT_EQ(first[1].ProgramLength, -3);
  EXPECT_EQ(first[1].ProgramIndex, 0);
  EXPECT_EQ(first[1].ProgramPos, 0);
  EXPECT_EQ(first[2].ProgramLength, 0);
  EXPECT_EQ(first[2].ProgramPos, 0);
  const Stat& object = first[3];
  EXPECT_EQ(object.X, 4);
  EXPECT_EQ(object.StepX, -1);
  EXPECT_EQ(object.StepY, 1);
  EXPECT_EQ(object.Cycle, 3);
  EXPECT_EQ(object.P1, 65);
  EXPECT_EQ(object.P2, 1);
  EXPECT_EQ(object.P3, 255);
  EXPECT_EQ(object.UnderElement, 0);  // the file's under tile is not taken
  EXPECT_EQ(object.UnderColour, 0);
  EXPECT_EQ(object.CycleCounter, 0);
  EXPECT_EQ(object.ProgramLength, 12);
  EXPECT_EQ(object.ProgramIndex, 1);
  EXPECT_EQ(object.ProgramPos, 1);
  EXPECT_EQ(first[4].X, 255);  // positions are taken as they stand
  EXPECT_EQ(first[4].Y, 255);

  const auto& second = gWorld.Boards[2].Stats;
  EXPECT_TRUE(second[0].Active);
  EXPECT_TRUE(second[1].Active);
  EXPECT_EQ(second[1].X, 6);
  EXPECT_FALSE(second[2].Active);

  const Stat& last = gWorld.Boards[3].Stats[0];
  // Text indexes run on across the boards: this is the second program of the world.
  EXPECT_EQ(last.ProgramIndex, 2);
  EXPECT_EQ(last.ProgramPos, 1);
  EXPECT_EQ(gWorld.ProgramTexts, (std::vector<std::string>{"", "@first\r#end\r", "#end"}));
  EXPECT_EQ(ProgramTextOf(last), "#end");
}

std::string BoardWithStats(int count) {
  std::string source = "board 0\nboard 1\n";
  for (int j = 0; j < count; ++j) source += "stat " + std::to_string(j % 60 + 1) + ",1\n";
  return source + "board 2\n";
}

TEST(LoadWorld, AtMost256StatsOnABoard) {
  ASSERT_EQ(LoadWorldSource(BoardWithStats(256)), 0);
  EXPECT_TRUE(gWorld.Boards[2].Stats[255].Active);

  EXPECT_EQ(LoadWorldSource(BoardWithStats(257)), -1);
  // Boards completed before the failing one stay, the failing one stays cleared.
  EXPECT_EQ(gWorld.BoardCount, 3);
  EXPECT_EQ(gWorld.Boards[1].Tiles[0][0].Element, BoardEdge);
  EXPECT_EQ(gWorld.Boards[2].Tiles[0][0].Element, Empty);
  EXPECT_FALSE(gWorld.Boards[2].Stats[0].Active);
}

const char* const kTwoBoards = R"(
  board 0
  stat 1,1
  program
  @one
  #end
  end
  board 1
  stat 2,2
  program
  Hello
  end
)";

TEST(LoadWorld, EveryTruncationFailsCleanly) {
  const Bytes full = CompileWorldSource(kTwoBoards);
  ASSERT_EQ(Load(full), 0);
  // Below 512 bytes the header check would give -4. From there on the last byte of the file
  // belongs to the last program, so even one missing byte must be noticed.
  for (size_t size = 512; size < full.size(); ++size) {
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    ASSERT_EQ(Load(cut), -1) << size;
  }
}

TEST(LoadWorld, LyingSizesAndCounts) {
  const Bytes full = CompileWorldSource(kTwoBoards);
  // Counted from the end: the last board closes with one stat record of 33 bytes and its text
  // "Hello" with a CR, 6 bytes; the two-byte count stands before them.
  const size_t secondStatCount = full.size() - (33 + 6) - 2;  // second board's stat count

  Bytes longText = CompileWorldSource("board 0\nstat 1,1 length 500\nprogram\nshort\nend\n");
  EXPECT_EQ(Load(longText), -1);

  Bytes manyStats = full;
  PutI16(manyStats, secondStatCount, 30000);
  EXPECT_EQ(Load(manyStats), -1);

  Bytes negativeCount = full;
  PutI16(negativeCount, secondStatCount, -7);  // reads no stats
  ASSERT_EQ(Load(negativeCount), 0);
  EXPECT_FALSE(gWorld.Boards[2].Stats[0].Active);

  Bytes backwards = full;
  // The next board starts at 512 + 2 + size, here at -86.
  PutI16(backwards, 512, -600);  // the second board would start before the file
  EXPECT_EQ(Load(backwards), -1);

  Bytes beyond = full;
  PutI16(beyond, 512, 32767);
  EXPECT_EQ(Load(beyond), -1);
}

TEST(LoadWorld, OverlappingBoardsCannotMultiplyTheirTexts) {
  // 256 boards that all start at the same offset (size -2), each holding one long text:
  // copying them all would take 256 times the file.
  std::string source = "lastboard 255\nboard 0\nsize -2\nstat 1,1\nprogram\n";
  source += std::string(3000, 'x') + "\nend\n";
  const Bytes bytes = CompileWorldSource(source);
  EXPECT_EQ(Load(bytes), -1);
  // The empty text and at most one copy of the 3001 bytes: the load has to give up before it
  // copies the shared text again.
  EXPECT_LE(gWorld.ProgramTexts.size(), 2u);
}

TEST(LoadWorld, ABoardsTextsFitItsSixteenBitSize) {
  // Only a lying board size lets a board carry more text than 32767 bytes.
  worldtools::WorldRecord world;
  world.Boards.resize(1);
  world.Boards[0].SizeField = 32767;
  world.Boards[0].Stats.resize(2);
  for (auto& stat : world.Boards[0].Stats) {
    stat.Program = std::string(16000, 'x');
    stat.Length = 16000;
  }
  // 32000 bytes of text fit; the 800 added below make 32800, over 32767, though each program alone
  // would fit.
  ASSERT_EQ(Load(worldtools::WriteWorldFile(world)), 0);
  world.Boards[0].Stats[1].Program += std::string(800, 'x');
  world.Boards[0].Stats[1].Length = 16800;
  EXPECT_EQ(Load(worldtools::WriteWorldFile(world)), -1);
}

TEST(LoadWorld, AtMost32767ProgramTexts) {
  // 256 boards of 128 objects each: one text more than a 16-bit program index can name.
  worldtools::WorldRecord world;
  world.Boards.resize(256);
  for (auto& board : world.Boards) {
    board.Stats.resize(128);
    for (auto& stat : board.Stats) {
      stat.Program = "x";
      stat.Length = 1;
    }
  }
  const Bytes tooMany = worldtools::WriteWorldFile(world);
  EXPECT_EQ(Load(tooMany), -1);
  // Index 0 is the empty text, so the 32767 texts stored before the load gave up fill indexes 1 to
  // 32767, the last one an int16_t can hold.
  EXPECT_EQ(gWorld.ProgramTexts.size(), 32768u);

  world.Boards.back().Stats.pop_back();
  const Bytes most = worldtools::WriteWorldFile(world);
  ASSERT_EQ(Load(most), 0);
  EXPECT_EQ(gWorld.Boards[256].Stats[126].ProgramIndex, 32767);
}

TEST(LoadWorld, TheDemoWorldLoads) {
  ASSERT_EQ(LoadWorld(std::string(KELMO_BUILD_DIR) + "/demo.zzt"), 0);
  EXPECT_GE(gWorld.BoardCount, 3);
  for (int b = 1; b <= gWorld.BoardCount; ++b) {
    const Stat& player = gWorld.Boards[b].Stats[0];
    ASSERT_TRUE(player.Active) << b;
    EXPECT_EQ(gWorld.Boards[b].Tiles[player.Y][player.X].Element, Player) << b;
  }
}

}  // namespace
}  // namespace kelmo
