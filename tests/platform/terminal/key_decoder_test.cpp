#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace kelmo {
namespace {

std::vector<KeyPress> Decode(KeyDecoder& decoder, std::string_view bytes, int32_t now = 0) {
  std::vector<KeyPress> out;
  DecodeKeys(decoder, bytes, now, out);
  return out;
}

std::vector<KeyPress> Decode(std::string_view bytes) {
  KeyDecoder decoder;
  return Decode(decoder, bytes);
}

std::vector<KeyPress> Expire(KeyDecoder& decoder, int32_t now) {
  std::vector<KeyPress> out;
  ExpireEscape(decoder, now, out);
  return out;
}

std::vector<KeyPress> One(uint8_t code, bool shift = false) { return {KeyPress{code, shift}}; }

struct Case {
  const char* bytes;
  KeyPress key;
};

TEST(KeyDecoder, SingleKeysBySequence) {
  const Case cases[] = {
      {"q", {16}},  {"w", {17}},  {"y", {21}},  {"n", {49}},  {"p", {25}},  {"t", {20}},
      {"a", {30}},  {"m", {50}},  {"Q", {16, true}},  {"Y", {21, true}},
      {"\r", {28}}, {"\n", {28}}, {" ", {57}},  {"\t", {15}}, {"\x7f", {14}},
      {"1", {2}},   {"0", {11}},  {"!", {2, true}},   {"-", {12}}, {"?", {53, true}},
      {"\x11", {16, false, false, true}},  // Ctrl+Q: the Q key with Ctrl
      {"\x1a", {44, false, false, true}},  // Ctrl+Z
      {"\x1b[A", {200}}, {"\x1b[B", {208}}, {"\x1b[C", {205}}, {"\x1b[D", {203}},
      {"\x1bOA", {200}}, {"\x1bOD", {203}},  // application cursor mode
      {"\x1b[1;2A", {200, true}}, {"\x1b[1;2B", {208, true}}, {"\x1b[1;2C", {205, true}},
      {"\x1b[1;2D", {203, true}}, {"\x1b[1;6C", {205, true, false, true}},  // Ctrl+Shift
      {"\x1b[1;5C", {205, false, false, true}}, {"\x1b[1;3A", {200, false, false, false, true}},  // Ctrl, Alt
      {"\x1b[24~", {88}}, {"\x1b[24;2~", {88, true}}, {"\x1b[23~", {87}}, {"\x1b[15~", {63}},
      {"\x1b[17~", {64}}, {"\x1b[21~", {68}}, {"\x1bOP", {59}}, {"\x1bOS", {62}},
      {"\x1b[1;2P", {59, true}}, {"\x1b[[A", {59}}, {"\x1b[[E", {63}},
      {"\x1b[H", {199}}, {"\x1b[F", {207}}, {"\x1b[5~", {201}}, {"\x1b[6~", {209}},
      {"\x1b[2~", {210}}, {"\x1b[3~", {211}}, {"\x1b[Z", {15, true}}, {"\x1bOM", {28}},
      {"\x1bq", {16, false, false, false, true}},  // Alt+Q
      {"\x1b[122;5u", {44, false, false, true}},  // Ctrl+Z reported as a key event
  };
  for (const Case& c : cases) {
    const auto keys = Decode(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(keys[0], c.key) << testing::PrintToString(std::string(c.bytes));
  }
}

// A terminal sends the character a key types in the user's layout, so letter commands
// follow the letter: on AZERTY the key where US has W types "z", on Dvorak ",". Characters
// beyond ASCII (UTF-8, also split across reads, or code points in key event reports) are
// typed with no key, as the font's codes; one the font lacks is nothing.
TEST(KeyDecoder, LettersFollowTheCharacterTyped) {
  EXPECT_EQ(Decode("z"), One(44));
  EXPECT_EQ(Decode(","), One(51));
  EXPECT_EQ(Decode("W"), One(17, true));
  EXPECT_EQ(Decode("\x1b[122u"), One(44));
  const auto typed = [](uint8_t code) { return KeyPress{0, false, false, false, false, code}; };
  EXPECT_EQ(Decode("\xc3\xa9\xc3\x9f\xe2\x94\x80\xe2\x82\xac\xe2\x98\xba"),
            (std::vector<KeyPress>{typed(130), typed(225), typed(196), typed(1)}));  // é ß ─ (no €) ☺
  EXPECT_EQ(Decode("\x1b[233u"), std::vector<KeyPress>{typed(130)});
  EXPECT_EQ(Decode("\x1b[233;5u"), std::vector<KeyPress>{});  // Ctrl+é types nothing
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "q\xe2\x94").size() == 1);
  EXPECT_EQ(EscapeWait(decoder, 0), -1);  // a character's start is no Escape
  EXPECT_TRUE(Expire(decoder, 1000).empty());
  EXPECT_EQ(Decode(decoder, "\xac"), std::vector<KeyPress>{typed(194)});  // ┬
  EXPECT_EQ(Decode(decoder, "\xc3q"), One(16));  // a character broken off
}

TEST(KeyDecoder, SeveralKeysInOneRead) {
  const std::vector<KeyPress> want = {{200}, {208, true}, {16}, {28}};
  EXPECT_EQ(Decode("\x1b[A\x1b[1;2Bq\r"), want);
}

TEST(KeyDecoder, RepliesUnknownSequencesAndOtherBytesAreSkipped) {
  const std::vector<KeyPress> want = {{17}, {21}};
  EXPECT_EQ(Decode("\x1b[?62;22c\x1b[200xw\xe2\x82\xac\xa9\x1b[99~y"), want);
}

TEST(KeyDecoder, CtrlCRequestsInterruptWithoutAKey) {
  for (const char* bytes : {"\x03", "\x1b[99;5u"}) {
    KeyDecoder decoder;
    EXPECT_TRUE(Decode(decoder, bytes).empty());
    EXPECT_TRUE(decoder.interrupt);
  }
}

// The editor copies with Ctrl+C: then it is a key like any other.
TEST(KeyDecoder, CtrlCIsAKeyWhenAsked) {
  for (const char* bytes : {"\x03", "\x1b[99;5u"}) {
    KeyDecoder decoder;
    decoder.controlCIsKey = true;
    EXPECT_EQ(Decode(decoder, bytes), (std::vector<KeyPress>{{46, false, false, true}}));
    EXPECT_FALSE(decoder.interrupt);
  }
}

// SGR mouse reports: presses and releases by button, moves with the buttons held, the
// wheel; other reports and malformed ones give nothing, and no report is a key.
TEST(KeyDecoder, MouseReports) {
  using A = PointerAction;
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder,
                     "\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m\x1b[<2;300;200M\x1b[<2;300;200m"
                     "\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<66;1;1M\x1b[<35;4;4M\x1b[<0;1M\x1b[<0;1;2;3M")
                  .empty());
  const std::vector<TerminalPointer> want = {
      {A::Press, 10, 5, kPointerLeft, 0},    {A::Move, 11, 5, kPointerLeft, 0},
      {A::Release, 11, 5, kPointerLeft, 0},  {A::Press, 300, 200, kPointerRight, 0},
      {A::Release, 300, 200, kPointerRight, 0}, {A::Wheel, 1, 1, 0, 1},
      {A::Wheel, 1, 1, 0, -1},               {A::Move, 4, 4, 0, 0},
  };
  EXPECT_EQ(decoder.pointers, want);
  decoder.pointers.clear();
  std::string flood;
  for (size_t i = 0; i < kMostTerminalPointers + 5; ++i) flood += "\x1b[<32;2;2M";
  Decode(decoder, flood);
  EXPECT_EQ(decoder.pointers.size(), kMostTerminalPointers);
}

// Terminals with key event reports: every key as CSI code point ; modifiers : event u,
// and the cursor and function keys with an event sub-field.
TEST(KeyDecoder, KeyEventReports) {
  const Case cases[] = {
      {"\x1b[97u", {30}},                 {"\x1b[97;1:3u", {30, false, true}},
      {"\x1b[113;1:2u", {16}},            {"\x1b[121;2u", {21, true}},
      {"\x1b[57441;2u", {42, true}},      {"\x1b[57441;1:3u", {42, false, true}},
      {"\x1b[57447u", {54}},              {"\x1b[27u", {1}},
      {"\x1b[13u", {28}},                 {"\x1b[32;1:3u", {57, false, true}},
      {"\x1b[1;1:3C", {205, false, true}}, {"\x1b[1;2:2C", {205, true}},
      {"\x1b[24;1:3~", {88, false, true}}, {"\x1b[13~", {61}},
      {"\x1b[57361u", {183}},  // Print Screen
  };
  for (const Case& c : cases) {
    const auto keys = Decode(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(keys[0], c.key) << testing::PrintToString(std::string(c.bytes));
  }
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b[?0u").empty());  // the answer to the query
  EXPECT_TRUE(decoder.keyEventsOffered);
  EXPECT_FALSE(decoder.interrupt);
}

TEST(KeyDecoder, LoneEscapeIsTheEscapeKeyAfterTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b", 1000).empty());
  EXPECT_EQ(EscapeWait(decoder, 1000), kEscapeTimeout);
  EXPECT_EQ(EscapeWait(decoder, 1030), kEscapeTimeout - 30);
  EXPECT_TRUE(Expire(decoder, 1000 + kEscapeTimeout - 1).empty());
  EXPECT_EQ(Expire(decoder, 1000 + kEscapeTimeout), One(1));
  EXPECT_EQ(EscapeWait(decoder, 2000), -1);
  EXPECT_TRUE(Expire(decoder, 5000).empty());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsNotAnEscape) {
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b", 0).empty());
  EXPECT_TRUE(Decode(decoder, "[1;", 10).empty());
  EXPECT_TRUE(Expire(decoder, 20).empty());
  EXPECT_EQ(Decode(decoder, "2C", 30), One(205, true));
  EXPECT_TRUE(Expire(decoder, 500).empty());
}

TEST(KeyDecoder, TimeoutCountsFromTheEscapeNotFromLaterBytes) {
  KeyDecoder decoder;
  Decode(decoder, "\x1b", 0);
  Decode(decoder, "[", 40);
  const std::vector<KeyPress> want = {{1}, {26}};  // Escape, then '[' as a key
  EXPECT_EQ(Expire(decoder, kEscapeTimeout), want);
}

TEST(KeyDecoder, DoubleEscapeIsTwoEscapes) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\x1b\x1b", 0), One(1));
  EXPECT_EQ(Expire(decoder, kEscapeTimeout), One(1));
}

TEST(KeyDecoder, EscapeTimeoutAcrossTickWrap) {
  KeyDecoder decoder;
  Decode(decoder, "\x1b", INT32_MAX - 10);
  EXPECT_TRUE(Expire(decoder, INT32_MAX).empty());
  EXPECT_EQ(Expire(decoder, INT32_MIN + kEscapeTimeout), One(1));
}

TEST(KeyDecoder, BrokenAndOverlongSequencesAreDropped) {
  // A sequence cut short by a new ESC; an unterminated run of parameters.
  EXPECT_EQ(Decode("\x1b[1\x1b[A"), One(200));
  KeyDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\x1b[" + std::string(40, '1')).empty());
  EXPECT_TRUE(decoder.pending.empty());
  EXPECT_EQ(Decode(decoder, "q"), One(16));
}

// Arbitrary bytes in arbitrary pieces: every key decoded is a real key code and an
// unfinished sequence never grows without bound.
TEST(KeyDecoder, ArbitraryInputStaysBounded) {
  std::mt19937 random(7);
  const char alphabet[] = "\x1b\x1b\x1b[[[O;;:0123456789~ABCDuZq\x03\r\x7f\xff?\xc3\xe2\x94\xa9";
  KeyDecoder decoder;
  int32_t now = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk(random() % 8, '\0');
    for (char& c : chunk) c = alphabet[random() % (sizeof alphabet - 1)];
    now += static_cast<int32_t>(random() % 30);
    std::vector<KeyPress> out;
    DecodeKeys(decoder, chunk, now, out);
    ExpireEscape(decoder, now, out);
    for (const KeyPress& k : out) ASSERT_TRUE(k.code != 0 || k.typed != 0);
    ASSERT_LE(decoder.pending.size(), 40u);
  }
}

}  // namespace
}  // namespace kelmo
