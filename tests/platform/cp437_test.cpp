/*
 * Checks the mapping between the font's character codes and UTF-8 in both directions. Cp437ToUtf8
 * is held to a table of chosen codes and then swept for repeats, and Cp437FromUtf8 is given whole
 * strings, good and malformed.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace kelmo {
namespace {

TEST(Cp437, UsualTable) {
  const struct {
    int code;
    const char* utf8;
  } cases[] = {
      {0, " "},        {1, "\u263A"},   {2, "\u263B"},   {7, "\u2022"},   {15, "\u263C"},
      {16, "\u25BA"},  {31, "\u25BC"},  {32, " "},       {65, "A"},       {126, "~"},
      {127, "\u2302"}, {128, "\u00C7"}, {155, "\u00A2"}, {157, "\u00A5"}, {158, "\u20A7"},
      {169, "\u2310"}, {175, "\u00BB"}, {176, "\u2591"}, {179, "\u2502"}, {196, "\u2500"},
      {205, "\u2550"}, {219, "\u2588"}, {224, "\u03B1"}, {225, "\u00DF"}, {236, "\u221E"},
      {249, "\u2219"}, {250, "\u00B7"}, {254, "\u25A0"}, {255, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUtf8(static_cast<uint8_t>(c.code)), c.utf8) << c.code;
}

TEST(Cp437, EveryCodeIsOneDistinctCharacter) {
  std::set<std::string_view> seen;
  // Starts at 1 because code 0 reads as a space, the same text as code 32, so its insert and that
  // of 32 could not both succeed.
  for (int code = 1; code < 256; ++code) {
    const std::string_view s = Cp437ToUtf8(static_cast<uint8_t>(code));
    EXPECT_FALSE(s.empty());
    EXPECT_TRUE(seen.insert(s).second) << "code " << code << " repeats " << s;
  }
}

TEST(Cp437, Utf8NamesBecomeTheFontsCodesOrQuestionMarks) {
  const struct {
    const char* utf8;
    // Single-byte codes, not UTF-8. A valid character outside the font costs one question mark,
    // but malformed input costs one per byte: the 2 + 3 + 4 bytes of the last malformed case give
    // nine.
    const char* codes;
  } cases[] = {
      {"Mein Spiel \u00e9.ZZT", "Mein Spiel \x82.ZZT"},
      {"\u00f6\u00df\u00c4\u00a3\u263a\u2592", "\x94\xe1\x8e\x9c\x01\xb1"},
      {"\u20ac\u65e5\U0001F600", "???"},                      // characters the font lacks
      {"a\xc3", "a?"},                                          // cut short
      {"\xe9t\xe9", "?t?"},                                    // Latin-1, not UTF-8
      {"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80", "?????????"},  // overlong, surrogate, past U+10FFFF
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.codes) << c.utf8;
}

}  // namespace
}  // namespace kelmo
