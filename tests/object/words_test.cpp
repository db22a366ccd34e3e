#include <gtest/gtest.h>

#include <set>

#include "object/object.h"
#include "object/object_board.h"

namespace kelmo {
namespace {

using WordsTest = ObjectBoardTest;

// The object language names ten elements; every other element name is no element word.
TEST_F(WordsTest, TheObjectLanguageNamesTenElements) {
  const std::set<uint8_t> words = {Empty, Gem, Key, Door, Water, Normal, Solid, Breakable, Fake, Invisible};
  for (const ElementInfo& e : NamedElements()) {
    const uint8_t expected = words.count(e.code) != 0 ? e.code : 255;
    EXPECT_EQ(ParseElement(e.name), expected) << e.name;
  }
}

TEST_F(WordsTest, WordParsersIgnoreCaseOnly) {
  EXPECT_EQ(ParseColour("Blue"), 9);
  EXPECT_EQ(ParseColour("WHITE"), 15);
  EXPECT_EQ(ParseColour("blue,"), 0);
  EXPECT_EQ(ParseColour(" red"), 0);
  EXPECT_EQ(ParseElement("Breakable"), Breakable);
  EXPECT_EQ(ParseElement("empty"), Empty);
  EXPECT_EQ(ParseElement("boulder"), 255);
  int16_t dx = 7, dy = 7;
  EXPECT_TRUE(ParseDirection("N", dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -1);
  EXPECT_TRUE(ParseDirection("i", dx, dy));
  EXPECT_EQ(dy, 0);
  EXPECT_FALSE(ParseDirection("north", dx, dy));
  EXPECT_FALSE(ParseDirection("", dx, dy));
  dx = 1, dy = 0;
  EXPECT_FALSE(ParseModifier("cwx", dx, dy));
  EXPECT_TRUE(ParseModifier("CW", dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 1);  // east turned clockwise is south
}

TEST_F(WordsTest, TileAndDirectionWordsReadWordByWord) {
  struct Case {
    const char* text;  // read from position 1
    bool tileOk;
    Tile tile;
    bool directionOk;
    int16_t dx, dy;
    int end;  // position after the tile words read
  };
  const Case cases[] = {
      {"red gem\n", true, {Gem, 12}, false, 0, 0, 8},
      {"Red GEM\n", true, {Gem, 12}, false, 0, 0, 8},
      {"gem\n", true, {Gem, 0}, false, 0, 0, 4},
      {"red\ngem\n", true, {Gem, 12}, false, 0, 0, 8},  // the element is read from the next line
      {"red\n", false, {}, false, 0, 0, 0},
      {"red  gem\n", false, {}, false, 0, 0, 0},
      {"blue white gem\n", false, {}, false, 0, 0, 0},
      {"gem/x\n", true, {Gem, 0}, false, 0, 0, 4},
      {"n\n", false, {}, true, 0, -1, 0},
      {"N:\n", false, {}, true, 0, -1, 0},
      {"opp n\n", false, {}, true, 0, 1, 0},
      {"ccw w\n", false, {}, true, 0, 1, 0},
      {"cw i\n", false, {}, true, 0, 0, 0},
      {"n cw\n", false, {}, true, 0, -1, 0},
      {"cw x\n", false, {}, false, 0, 0, 0},
      {"cw\n", false, {}, false, 0, 0, 0},
      {"spin n\n", false, {}, false, 0, 0, 0},
      {"", false, {}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int16_t slot = AddObject(10, 10, c.text);
    int at = 1;
    Tile tile;
    EXPECT_EQ(ReadTileSpec(kBoard, slot, at, tile), c.tileOk);
    if (c.tileOk) {
      EXPECT_EQ(tile, c.tile);
      EXPECT_EQ(at, c.end);
    }
    at = 1;
    int16_t dx = 9, dy = 9;
    EXPECT_EQ(ReadDirectionSpec(kBoard, slot, at, dx, dy), c.directionOk);
    if (c.directionOk) {
      EXPECT_EQ(dx, c.dx);
      EXPECT_EQ(dy, c.dy);
    }
    StatIn(slot) = Stat{};
  }
}

TEST_F(WordsTest, ReadWordStopsOnItsDelimiter) {
  struct Case {
    const char* text;
    int from;
    const char* word;
    int at;
  };
  const Case cases[] = {
      {"n/gem\n", 1, "n", 2},
      {"n/gem\n", 3, "gem", 6},
      {"a b\n", 2, " b", 4},      // a delimiter at the read position does not end the word
      {"a\nb c\n", 2, "\rb", 4},  // a word read at a CR runs into the next line
      {"last", 1, "last", 5},     // an unclosed last line ends with the text
      {"last", 5, "", 5},
      {"x", 9, "", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int16_t slot = AddObject(10, 10, c.text);
    int at = c.from;
    EXPECT_EQ(ReadWord(kBoard, slot, at), Program(c.word));
    EXPECT_EQ(at, c.at);
    StatIn(slot) = Stat{};
  }
}

}  // namespace
}  // namespace kelmo
