/*
 * Checks the text form of a world against the binary form and against the game's loader. Source
 * strings are parsed into a WorldRecord, or compiled straight to file bytes, and the tests compare
 * fields, bytes and the text that a dump turns them back into. Rejected sources surface as a
 * SourceError carrying the place of the mistake. The loading tests fill the global gWorld, so each
 * of them loads its own world before reading it. Records count boards from 0, while gWorld counts
 * them from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "worldtext/world_source.h"
#include "support/world_testing.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {
namespace {

using namespace worldtools;

TEST(WorldSource, PictureLegendOverlaysAndStats) {
  // In a raw string the backslashes reach the parser untouched, so the escapes in the title, the
  // legend and the text are decoded by the parser and not by C++.
  const WorldRecord w = ParseWorldSource(R"(
    ; world settings
    ammo 010
    legend # solid yellow
    legend ' ' empty 0x4E
    board 0 "Two \"lions\""
    legend L lion lightred-on-blue
    legend '\'' fake 7
    +------------+
    |#L '        #|
    |# L
    +------------+
    tile 5,2 water 0x19
    text 10,2 purple "Hi\x01"
    stat L cycle 2 p1 3
    stat 9,9
    playerstart 4 4
  )");
  EXPECT_EQ(w.Ammo, 10);  // decimal, not octal
  // Must stop the test on a mismatch, because the next line takes a reference to the first board.
  ASSERT_EQ(w.Boards.size(), 1u);
  const BoardRecord& b = w.Boards[0];
  EXPECT_EQ(b.Title, "Two \"lions\"");
  EXPECT_EQ(b.At(1, 1), (Tile{Solid, 14}));
  // Paper goes in the high four bits and ink in the low four: lightred 12 on blue 1 gives 1 * 16 +
  // 12 = 0x1C.
  EXPECT_EQ(b.At(2, 1), (Tile{Lion, 0x1C}));
  EXPECT_EQ(b.At(3, 1), (Tile{Empty, 0x4E}));
  EXPECT_EQ(b.At(4, 1), (Tile{Fake, 7}));
  // The thirteenth and last character of the row. The bar after it closes the row and puts no tile
  // at column 14.
  EXPECT_EQ(b.At(13, 1), (Tile{Solid, 14}));
  EXPECT_EQ(b.At(14, 1), (Tile{Empty, 0x4E}));  // the rest of a short row is blank
  EXPECT_EQ(b.At(60, 25), (Tile{Empty, 0x4E}));
  EXPECT_EQ(b.At(5, 2), (Tile{Water, 0x19}));
  EXPECT_EQ(b.At(10, 2), (Tile{TextPurple, 'H'}));
  // The escape \x01 counts as one character, so H, i and code 1 fill columns 10, 11 and 12. A text
  // tile keeps its character where other tiles keep a colour.
  EXPECT_EQ(b.At(12, 2), (Tile{TextPurple, 1}));
  // One stat per L, in reading order, then the stat at 9,9.
  ASSERT_EQ(b.Stats.size(), 3u);
  EXPECT_EQ(b.Stats[0].X, 2);
  EXPECT_EQ(b.Stats[0].Y, 1);
  // Row 2 is "# L", so the second L is at column 3. The fields written once on the "stat L" line
  // are checked here on the second of its two stats.
  EXPECT_EQ(b.Stats[1].X, 3);
  EXPECT_EQ(b.Stats[1].Y, 2);
  EXPECT_EQ(b.Stats[1].Cycle, 2);
  EXPECT_EQ(b.Stats[1].P1, 3);
  EXPECT_EQ(b.Stats[2].X, 9);
  EXPECT_EQ(b.StartX, 4);
}

TEST(WorldSource, ProgramBlocks) {
  const WorldRecord w = ParseWorldSource(
      "board 0\n"
      "  stat 1,1\n"
      "  program\n"
      "  @door\n"
      "    indented\n"
      "\n"
      "  end\n"
      "stat 2,1\n"
      "program until DONE nocr\n"
      "end\n"
      "#end\n"
      "DONE\n"
      "stat 3,1\n"
      "program hex\n"
      "41 0A 42\n"
      "end\n");
  const auto& stats = w.Boards[0].Stats;
  // The indent of the "program" line, two spaces, is taken off each line of the block, so "
  // indented" keeps two of its four. Every line, the empty one included, ends in a carriage
  // return: 6 + 11 + 1 = 18 bytes.
  EXPECT_EQ(stats[0].Program, "@door\r  indented\r\r");
  EXPECT_EQ(stats[0].Length, 18);
  // With DONE as the terminator, a plain "end" is program text, and nocr leaves off the last
  // carriage return.
  EXPECT_EQ(stats[1].Program, "end\r#end");
  // Hex digits are taken as raw bytes, which lets a program hold a line feed and adds no carriage
  // return.
  EXPECT_EQ(stats[2].Program, "A\nB");
}

TEST(WorldSource, MistakesNameTheirLine) {
  const struct {
    std::string source;
    int line;
  } cases[] = {
      {"board 0\n|#\n", 2},                        // '#' has no legend entry
      {"board 1\n", 1},                            // boards are numbered in order
      {"ammo x\n", 1},
      {"ammo 40000\n", 1},
      {"ammo 0x-1\n", 1},
      {"board 0\nstat Q\n", 2},                    // no Q in the picture
      {"board 0\nstat 1,1\nprogram\n#end\n", 3},   // no end line
      {"board 0\nprogram\nend\n", 2},              // no stat before it
      {"board 0\n|" + std::string(61, ' ') + "\n", 2},
      {"board 0\ntext 59,1 red \"abc\"\n", 2},
      {"board 0\nfrobnicate\n", 2},
      {"board 0\nlegend # solid 0x100\n", 2},
      {"board 0\nmessage \"unclosed\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      ParseWorldSource(c.source);
      // Reached only when the parser accepts a bad source. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
    }
  }
}

// Each mistake in the form every tool prints it, at the column of the word at fault;
// an unknown name lists the valid ones.
TEST(WorldSource, MistakesNameTheirLineAndColumn) {
  std::string wordy = "board 0\n";
  // Each program is 34000 hex digits, so 17000 bytes, which fits a board on its own. Two of them
  // make 34000 and pass the limit of 32767 only as a sum, so the error points at the board line
  // and not at a program.
  for (int i = 0; i < 2; ++i) wordy += "stat 1,1\nprogram hex\n" + std::string(2 * 17000, '4') + "\nend\n";
  // Columns start at 1 and count characters, not bytes: in the heart legend "pink" is at column
  // 15, though the heart takes three bytes in UTF-8. Indentation counts too: two spaces, the bar
  // and 60 characters put the first one too many at column 64.
  const struct {
    std::string source;
    std::string message;  // the start of the message
  } cases[] = {
      {"legend O objet yellow\n", "w.kwt:1:10: error: unknown element 'objet'; the elements are empty boardedge "},
      {"legend \u2665 lion pink\n",
       "w.kwt:1:15: error: unknown colour 'pink'; the colours are black blue green cyan red purple brown grey "
       "darkgrey lightblue lightgreen lightcyan lightred lightpurple yellow white (or INK-on-PAPER, or 0..255)"},
      {"keys blue mauve\n",
       "w.kwt:1:11: error: unknown key colour 'mauve'; the key colours are blue green cyan red purple yellow white"},
      {"startboard x\n", "w.kwt:1:12: error: bad number for startboard: 'x'"},
      {"  ammo 40000\n", "w.kwt:1:8: error: ammo 40000 is outside -32768..32767"},
      {"ammo\n", "w.kwt:1:5: error: missing ammo"},
      {"ammo 1 2\n", "w.kwt:1:8: error: unexpected '2'"},
      {"colour 3\n", "w.kwt:1:1: error: unknown world setting 'colour'; the settings are ammo gems "},
      {"board 0\nstat 1,1 speed 3\n", "w.kwt:2:10: error: unknown stat field 'speed'; the fields are step cycle "},
      {"board 0\nexits up 1\n", "w.kwt:2:7: error: unknown exit side 'up'; the sides are north south west east"},
      {"board 0\nmessage \"unclosed\n", "w.kwt:2:9: error: a quoted text has no closing quote"},
      {"board 0\nmessage \"a\\q\"\n", "w.kwt:2:11: error: unknown escape \\q"},
      {"board 0\n|\t\n", "w.kwt:2:2: error: picture character '\\x09' has no legend entry"},
      {"board 0\n  |" + std::string(61, ' ') + "\n", "w.kwt:2:64: error: a picture row is wider than 60 characters"},
      {"board 0\nstat Q\n", "w.kwt:2:6: error: no 'Q' in the picture for this stat"},
      {"board 0\n|a\u20AC\n", "w.kwt:2:3: error: the font has no character U+20AC"},
      {"board 0\n|\xFF\n", "w.kwt:2:2: error: byte \\xFF is no UTF-8: a source is UTF-8 text (write \\xNN in a quoted "
                           "text for a raw byte)"},
      {"board 0\n|\xE2\x86\n", "w.kwt:2:2: error: byte \\xE2 is no UTF-8"},
      {wordy, "w.kwt:1:1: error: this board needs 34223 bytes, more than a board can hold (32767)"},
  };
  for (const auto& c : cases) {
    try {
      CompileWorldSource(c.source);
      ADD_FAILURE() << c.source << ": no error";
    } catch (const SourceError& e) {
      const std::string message = FormatSourceError("w.kwt", e);
      // Only the start is compared, so the long lists of names may be cut short in the table. A
      // message shorter than expected still fails, since substr then returns all of it.
      EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.source;
    }
  }
}

// Every character the font has stands for its code, in pictures, legends, texts and
// programs; \xNN still writes a raw byte.
TEST(WorldSource, Utf8CharactersAreTheFontsCodes) {
  const std::string source =
      "legend \u2665 gem red\n"
      "legend \u2192 water\n"
      "board 0 \"Caf\u00E9 \\x82\"\n"
      "|\u2665\u2192\u2550\n"
      "legend \u2550 normal\n"
      "text 1,2 white \"\u263A\u00BD\"\n"
      "stat 1,1\n"
      "program\n"
      "Caf\u00E9 \u2550 \u263A \u2302\n"
      "end\n";
  const WorldRecord w = ParseWorldSource(source);
  const BoardRecord& b = w.Boards[0];
  // The typed letter and the escape \x82 must end up as the same byte.
  EXPECT_EQ(b.Title, "Caf\x82 \x82");
  EXPECT_EQ(b.At(1, 1), (Tile{Gem, 4}));
  // A legend entry that names no colour gives colour 0.
  EXPECT_EQ(b.At(2, 1), (Tile{Water, 0}));
  EXPECT_EQ(b.At(3, 1), (Tile{Normal, 0}));
  EXPECT_EQ(b.At(1, 2), (Tile{TextWhite, 0x01}));
  EXPECT_EQ(b.At(2, 2), (Tile{TextWhite, 0xAB}));
  EXPECT_EQ(b.Stats[0].Program, "Caf\x82 \xCD \x01 \x7F\r");
  EXPECT_NE(DumpWorldSource(w).find("Caf\u00E9 \u2550 \u263A \u2302\n"), std::string::npos);
}

// A dump writes every byte of a program as the font's character in UTF-8, and compiles
// back to the same bytes.
TEST(WorldSource, DumpWritesUtf8AndCompilesBackByteExact) {
  WorldRecord w;
  w.Boards.resize(1);
  std::string program;
  // Covers every byte value but 0, line feed and carriage return. A carriage return is added after
  // each multiple of 32, the last after 224, so the text ends at 255 without one and the dump has
  // to carry that over as well.
  for (int c = 1; c < 256; ++c) {
    if (c != '\n' && c != '\r') program.push_back(static_cast<char>(c));
    if (c % 32 == 0) program.push_back('\r');
  }
  w.Boards[0].Stats.push_back(StatRecord{});
  w.Boards[0].Stats[0].Program = program;
  // Length is a field of its own in the record and does not follow from setting Program; here it
  // is 253 characters plus 7 carriage returns, 260.
  w.Boards[0].Stats[0].Length = static_cast<int16_t>(program.size());
  // Titles, messages and text tiles too: the font's characters as UTF-8, a control code as \xNN.
  w.Boards[0].Title = "Caf\x82 \xC9\xCD\xBB\x01";
  w.Boards[0].Message = "\x9B\xFF";
  w.Boards[0].At(1, 1) = Tile{TextWhite, 0x82};
  const std::vector<uint8_t> bytes = WriteWorldFile(w);
  const std::string dump = DumpWorldFile(bytes);
  // The cast keeps the bytes of UTF-8 sequences above 0x20 where char is signed; without it they
  // would compare as negative.
  for (const char c : dump) EXPECT_TRUE(c == '\n' || static_cast<uint8_t>(c) >= 0x20) << static_cast<int>(c);
  // Codes 1, 2 and 3 of the program appear as characters, whereas the same code 1 in the title is
  // expected as an escape.
  EXPECT_NE(dump.find("\u263A\u263B\u2665"), std::string::npos);
  EXPECT_NE(dump.find("board 0 \"Caf\u00e9 \u2554\u2550\u2557\\x01\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("message \"\u00a2\u00a0\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("text 1,1 white \"\u00e9\""), std::string::npos) << dump;
  EXPECT_EQ(CompileWorldSource(dump), bytes);
}

TEST(WorldSource, BoardPictureShowsALoadedBoardInTheFixturesCharacters) {
  const std::string fixture = R"(
    legend # solid yellow
    legend @ player white-on-blue
    board 0
    legend B boulder grey
    legend b boulder grey
    |######
    |# @B #
    text 3,3 red "Hi"
  )";
  ASSERT_EQ(LoadWorldSource(fixture), 0);
  // Board 0 of the source is gWorld.Boards[1], and Tiles is indexed by row first, so this replaces
  // the wall at column 6 of row 2 with a tile the legend has no character for.
  gWorld.Boards[1].Tiles[2][6] = Tile{Gem, 1};
  // Asks for 3 rows of 7 columns. The gem shows as '?', text tiles show their own letters, and of
  // the two legend entries for the same boulder the first, B, is used.
  EXPECT_EQ(BoardPicture(1, fixture, 3, 7),
            (std::vector<std::string>{"###### ", "# @B ? ", "  Hi   "}));
}

// A source touching every field the format can carry.
std::string EveryField() {
  // Values are chosen at the edges: negative numbers, a key byte of 2, a negative program length,
  // and a program whose own lines read "end", so that it needs the STOP terminator.
  std::string source = R"(
    worldtype -1
    ammo -1
    gems 2
    health 3
    keys 1 0 0 0 0 0 2
    startboard 1
    headerbytes 19 0102030405
    headerbytes 511 FF
    board 0 "first\x80"
    exits north 3 south 4 west 5 east 6
    shots 7
    dark 1
    reenter 1
    message "a \"message\""
    timelimit -9
    reserved 000102030405060708090A0B0C0D0E0F
    playerstart 9 9
    stat 1,1 step -1 2 cycle 3 p1 4 p2 5 p3 6 under solid 0x0E links -1 7 textref -100 textpos 8 reserved 0102030405060708
    program until STOP
    @with end inside
      end
    end
    end1
    STOP
    stat 2,2 length -3
    stat 3,3
    program hex
    410A42
    end
    board 1
  )";
  // More tile kinds than a picture has characters for.
  for (int i = 0; i < 200; ++i) {
    // Fills board 1 from the top left, 60 to a row: i = 59 lands on 60,1, i = 60 on 1,2 and i =
    // 199 on 20,4. Elements are given by number, and each of the 200 is different.
    source += "tile " + std::to_string(i % 60 + 1) + "," + std::to_string(i / 60 + 1) +
              " " + std::to_string(i) + " " + std::to_string(i % 3) + "\n";
  }
  // Row 25 lies clear of those tiles. The text holds code 0, a bar and both quotes, characters
  // that mean something to the source syntax itself.
  return source + "text 1,25 white \"\\x00|\\\"'\"\n";
}

TEST(WorldSource, CompileDumpCompileGivesTheSameBytes) {
  const std::vector<uint8_t> demo = ReadFileBytes(KELMO_WORLDS_DIR "/demo.kwt");
  // A program whose lines look like the start of a program or a board needs its own terminator.
  const std::string blocks = "board 0\nstat 1,1\nprogram until done\nprogram\n  board 2 \"x\"\ndone\n";
  for (const std::string& source : {EveryField(), std::string(demo.begin(), demo.end()), blocks}) {
    const std::vector<uint8_t> bytes = CompileWorldSource(source);
    const std::string dump = DumpWorldFile(bytes);
    EXPECT_EQ(CompileWorldSource(dump), bytes) << dump;
    // The dump must also be stable as text: dumping its own compiled form gives the same source
    // again.
    EXPECT_EQ(DumpWorldFile(CompileWorldSource(dump)), dump);
  }
}

// The loader and the record read the same fields from the same bytes.
void ExpectLoadedAsRecorded(const WorldRecord& w, const std::string& name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(gWorld.BoardCount, static_cast<int>(w.Boards.size()));
  EXPECT_EQ(gWorld.Ammo, w.Ammo);
  EXPECT_EQ(gWorld.Gems, w.Gems);
  EXPECT_EQ(gWorld.Health, w.Health);
  EXPECT_EQ(gWorld.StartBoard, w.StartBoard);
  // Keys run from 1 to 7 in the world and from 0 to 6 in the record; the record keeps the raw
  // byte, of which only zero or not zero is compared.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(gWorld.Keys[k], w.Keys[k - 1] != 0);
  // Counts across all boards, so it must stay outside the board loop.
  size_t texts = 0;
  for (size_t k = 0; k < w.Boards.size(); ++k) {
    const BoardRecord& file = w.Boards[k];
    const Board& loaded = gWorld.Boards[k + 1];
    for (int y = 1; y <= kBoardHeight; ++y) {
      // The assert leaves this function at the first tile that differs, instead of reporting each
      // tile of a shifted board.
      for (int x = 1; x <= kBoardWidth; ++x) ASSERT_EQ(loaded.Tiles[y][x], file.At(x, y)) << x << "," << y;
    }
    // An exit moves up by one along with the board numbers, so 3 in the file is 4 when loaded,
    // while 0 stays 0 and means no exit.
    EXPECT_EQ(loaded.Info.ExitNorth, file.ExitNorth ? file.ExitNorth + 1 : 0);
    EXPECT_EQ(loaded.Info.ExitSouth, file.ExitSouth ? file.ExitSouth + 1 : 0);
    EXPECT_EQ(loaded.Info.ExitWest, file.ExitWest ? file.ExitWest + 1 : 0);
    EXPECT_EQ(loaded.Info.ExitEast, file.ExitEast ? file.ExitEast + 1 : 0);
    for (size_t j = 0; j < file.Stats.size(); ++j) {
      const StatRecord& f = file.Stats[j];
      const Stat& s = loaded.Stats[j];
      EXPECT_EQ(std::tie(s.X, s.Y, s.StepX, s.StepY, s.Cycle, s.P1, s.P2, s.P3, s.ProgramLength),
                std::make_tuple(int16_t{f.X}, int16_t{f.Y}, f.StepX, f.StepY, f.Cycle, f.P1, f.P2,
                                f.P3, f.Length));
      if (f.Length > 0) {
        // Programs with a positive length are numbered from 1 in file order. In EveryField the
        // first stat gets 1, the second has length -3 and takes no number, and the third gets 2.
        EXPECT_EQ(s.ProgramIndex, static_cast<int>(++texts));
        EXPECT_EQ(ProgramTextOf(s), f.Program);
      }
    }
  }
}

TEST(WorldSource, WrittenFilesLoadFieldForField) {
  std::string source = EveryField();
  // The 18 characters are the whole keys setting, so only the last key changes, from 2 to 1. The
  // spelling must match the line in EveryField, as replace throws when find comes back
  // empty-handed.
  source.replace(source.find("keys 1 0 0 0 0 0 2"), 18, "keys 1 0 0 0 0 0 1");
  const WorldRecord w = ParseWorldSource(source);
  const std::vector<uint8_t> bytes = WriteWorldFile(w);
  ASSERT_EQ(LoadWorldBytes(bytes.data(), bytes.size()), 0);
  ExpectLoadedAsRecorded(w, "every field");
}

// Every world of the tree, source or file: the record writes back the bytes it read, and
// the loader finds in them what the record does.
TEST(WorldSource, EveryTestWorldRoundTripsThroughTheOneLayout) {
  int worlds = 0;
  // The iterator is kept by hand, since skipping a folder has to be asked of the iterator itself
  // and before it advances.
  for (auto it = std::filesystem::recursive_directory_iterator(KELMO_SOURCE_DIR);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string path = entry.path().string();
    const std::string extension = entry.path().extension().string();
    // Build folders (with their Wine prefixes and packages) hold no test world: not walked.
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && (name.starts_with("build") || name == ".git")) {
      it.disable_recursion_pending();
      continue;
    }
    if (extension != ".kwt" && extension != ".zzt") continue;
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (extension == ".kwt") {
      try {
        bytes = CompileWorldSource(std::string(bytes.begin(), bytes.end()));
      } catch (const SourceError&) {
        continue;  // a source of mistakes, for the checker's tests
      }
    }
    WorldRecord record;
    std::string reason;
    // Files that the record reader refuses are passed over, not counted as failures.
    if (!ReadWorldFile(bytes, record, reason)) continue;
    ++worlds;
    // A board whose size field lies overlaps the next one, which a written file cannot.
    const bool endToEnd = std::none_of(record.Boards.begin(), record.Boards.end(),
                                       [](const BoardRecord& b) { return b.SizeField.has_value(); });
    if (endToEnd) {
      EXPECT_EQ(WriteWorldFile(record), bytes) << path;
    }
    // The fields are compared only for worlds the loader accepts; a refusal is no failure here.
    if (LoadWorldBytes(bytes.data(), bytes.size()) == kLoadOk) ExpectLoadedAsRecorded(record, path);
  }
  // Because the loop skips so much, this lower bound keeps the test from passing when the walk
  // finds few worlds or none.
  EXPECT_GE(worlds, 10);
}

}  // namespace
}  // namespace kelmo
