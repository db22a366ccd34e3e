/*
 * Checks the font decoder against hand-written byte sequences, then the encoder, PSF reader and
 * bitmap builder that prepare its input. Decoded data starts at position 1, with position 0 left
 * at zero, while the other three count from 0, so comparisons between them shift by one. The
 * encoder tests send its output back through the decoder and so lean on the decoder tests. The
 * last test needs a font file already generated in the build folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "display/font.h"
#include "font_encoder.h"
#include "psf_glyphs.h"

namespace kelmo {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The first two bytes hold the set top bit and a 15-bit length, high byte first; the closing 0 is
// the byte the decoder skips. Data may be at most 32767 bytes: at 32768 the high byte 0x80 merges
// with the flag and the length reads as 0.
Bytes LiteralRun(const Bytes& data) {
  return Concat({{static_cast<uint8_t>(0x80 | data.size() >> 8), static_cast<uint8_t>(data.size())}, data, {0}});
}

struct TokenCase {
  const char* name;
  Bytes file;
  Bytes expectedStart;  // output positions 1, 2, ...; the rest must be 0
};

TEST(DecodeFontBytes, TokenCases) {
  // In the first case the run puts 0x41 at position 1, and the copy from 1 with length 3 fills 2,
  // 3 and 4 from 1, 2 and 3. It has to go upwards byte by byte, because it reads bytes it has just
  // written.
  const TokenCase cases[] = {
      {"run then overlapping copy", {0x80, 0x01, 0x41, 0x00, 0x00, 0x01, 0x00, 0x03}, {0x41, 0x41, 0x41, 0x41}},
      {"empty run consumes three bytes", {0x80, 0x00, 0x99, 0x80, 0x01, 0x42, 0x00}, {0x42}},
      {"empty copy appends nothing", {0x00, 0x01, 0x00, 0x00, 0x80, 0x01, 0x43, 0x00}, {0x43}},
      {"bit 7 of the copy length is ignored", {0x80, 0x02, 7, 8, 0, 0x00, 0x01, 0x80, 0x02}, {7, 8, 7, 8}},
      {"copy from position 0 reads the zero before the data",
       {0x80, 0x01, 5, 0, 0x00, 0x00, 0x00, 0x02, 0x80, 0x01, 6, 0},
       {5, 0, 5, 6}},
      {"final run without its unused byte", {0x80, 0x02, 9, 9}, {9, 9}},
      {"empty file", {}, {}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    ASSERT_EQ(DecodeFontBytes(c.file, out), 0);
    ASSERT_EQ(out.size(), static_cast<size_t>(kFontBitmapSize));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(Bytes(out.begin() + 1, out.begin() + 1 + c.expectedStart.size()), c.expectedStart);
    for (size_t i = 1 + c.expectedStart.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "position " << i;
  }
}

TEST(DecodeFontBytes, SingleRunOfTheWholeBitmap) {
  Bytes data(28672);
  // As 7 is odd, the values repeat only after 256 bytes, so data shifted by less than that would
  // not match.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const Bytes file = LiteralRun(data);
  ASSERT_EQ(file[0], 0xF0);
  ASSERT_EQ(file[1], 0x00);
  Bytes out;
  ASSERT_EQ(DecodeFontBytes(file, out), 0);
  EXPECT_EQ(Bytes(out.begin() + 1, out.begin() + 28673), data);
}

TEST(DecodeFontBytes, RejectsMalformedFiles) {
  const Bytes full = LiteralRun(Bytes(32767, 1));  // fills positions 1..32767
  // The last valid position is 32768. After the full run only that one is left, so a copy or run
  // of two is one too many. In the source case the writes would fit at 1 to 3, but the reads reach
  // 32769.
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"run longer than the file", {0x80, 0x05, 1, 2, 3}},
      {"lone first byte", {0x80}},
      {"lone first byte of a copy", {0x00}},
      {"copy cut short", {0x80, 0x01, 1, 0, 0x00, 0x01, 0x00}},
      {"copy source beyond the bitmap", {0x7F, 0xFF, 0x00, 0x03}},
      {"copy writes beyond the bitmap", Concat({full, {0x00, 0x01, 0x00, 0x02}})},
      {"run writes beyond the bitmap", Concat({full, LiteralRun({1, 2})})},
      {"huge run length with little data", {0xFF, 0xFF, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    EXPECT_EQ(DecodeFontBytes(c.file, out), -1);
  }
  // Exactly filling the last position is fine.
  Bytes out;
  EXPECT_EQ(DecodeFontBytes(Concat({full, {0x00, 0x01, 0x00, 0x01}}), out), 0);
  EXPECT_EQ(out[32768], 1);
}

TEST(DecodeFontFile, MissingOrUnreadablePathFails) {
  Bytes out;
  const auto dir = std::filesystem::temp_directory_path();
  EXPECT_EQ(DecodeFontFile((dir / "kelmo-no-such-font.cpi").string(), out), -1);
  EXPECT_EQ(DecodeFontFile(dir.string(), out), -1);  // a folder is not a font file
}

// Walks the tokens of an encoded file, checking each fits its fields.
struct TokenCounts {
  int runs = 0, copies = 0;
};
// A run takes its length plus two header bytes and the unused byte. Header bytes are read as they
// come, so the file must be well formed; a final run without its unused byte simply ends the loop.
TokenCounts CountTokens(const Bytes& file) {
  TokenCounts counts;
  for (size_t p = 0; p < file.size();) {
    if (file[p] & 0x80) {
      ++counts.runs;
      p += ((file[p] & 0x7F) << 8 | file[p + 1]) + 3;
    } else {
      ++counts.copies;
      p += 4;
    }
  }
  return counts;
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The tail check matters
// for short bitmaps: after {0, 0, 1}, positions 4 and up must still be 0.
void ExpectRoundTrip(const Bytes& bitmap) {
  const Bytes file = fonttools::EncodeFont(bitmap);
  Bytes out;
  ASSERT_EQ(DecodeFontBytes(file, out), 0);
  ASSERT_TRUE(std::equal(bitmap.begin(), bitmap.end(), out.begin() + 1));
  for (size_t i = bitmap.size() + 1; i < out.size(); ++i) ASSERT_EQ(out[i], 0);
}

TEST(EncodeFont, RoundTripsAndUsesCopies) {
  std::mt19937 random(7);
  Bytes noise(fonttools::kBitmapBytes);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random() % 3);
  ExpectRoundTrip(noise);
  ExpectRoundTrip({});
  ExpectRoundTrip({0, 0, 1});

  // Repetitive data beyond 15-bit source positions: the encoder must keep sources below 0x8000.
  Bytes repeated(32768);
  // Only every fifth byte can be nonzero, and the pattern repeats after 185 bytes: 40 gives 3, 41
  // gives 0.
  for (size_t i = 0; i < repeated.size(); ++i) repeated[i] = static_cast<uint8_t>((i % 37) * (i % 5 == 0));
  for (size_t i = 32700; i < repeated.size(); ++i) repeated[i] = static_cast<uint8_t>(random());
  ExpectRoundTrip(repeated);
  const Bytes file = fonttools::EncodeFont(repeated);
  EXPECT_GT(CountTokens(file).copies, 0);
  EXPECT_LT(file.size(), repeated.size() / 10);
}

TEST(EncodeFont, LongLiteralDataIsSplitIntoRuns) {
  std::mt19937 random(3);
  Bytes noise(32768);
  // The low bit keeps each byte nonzero, so the last one cannot be left to the decoder's zero
  // fill. That makes 32768 bytes to encode, one more than a single run holds.
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random() | 1);
  ExpectRoundTrip(noise);
  EXPECT_GE(CountTokens(fonttools::EncodeFont(noise)).runs, 2);
}

TEST(PsfGlyphs, ReadsOnlyFourteenLinePsf1) {
  Bytes psf = Concat({{0x36, 0x04, 0x00, 14}, Bytes(256 * 14, 0)});
  psf[4 + 0x41 * 14 + 3] = 0x81;  // glyph 0x41, row 3: leftmost and rightmost pixel
  const auto glyphs = fonttools::ReadPsf14(psf);
  ASSERT_TRUE(glyphs);
  const Bytes bitmap = fonttools::Page437Bitmap(*glyphs, *glyphs);
  // One byte a pixel and 256 * 8 = 2048 bytes a line put this pixel at 6144 + 520 = 6664.
  EXPECT_EQ(bitmap[3 * 2048 + 0x41 * 8], 1);
  EXPECT_EQ(bitmap[3 * 2048 + 0x41 * 8 + 7], 1);
  EXPECT_EQ(bitmap[3 * 2048 + 0x41 * 8 + 1], 0);

  Bytes wrongHeight = psf;
  wrongHeight[3] = 16;
  EXPECT_FALSE(fonttools::ReadPsf14(wrongHeight));
  EXPECT_FALSE(fonttools::ReadPsf14(Bytes(psf.begin(), psf.end() - 1)));
  Bytes wrongMagic = psf;
  wrongMagic[0] = 0x72;
  EXPECT_FALSE(fonttools::ReadPsf14(wrongMagic));
}

// The font file the build generates: page 437's shapes where page 865 differs.
TEST(GeneratedFont, HoldsCodePage437Glyphs) {
  Bytes out;
  ASSERT_EQ(DecodeFontFile(std::string(KELMO_BUILD_DIR) + "/MODE437.cpi", out), 0);
  // The + 1 steps over position 0 of the decoded data.
  auto ink = [&](int code) {
    int count = 0;
    for (int y = 0; y < 14; ++y)
      for (int i = 0; i < 8; ++i) count += out[y * 2048 + code * 8 + i + 1] == 1;
    return count;
  };
  auto pixel = [&](int code, int i, int y) { return out[y * 2048 + code * 8 + i + 1] == 1; };
  EXPECT_EQ(ink(0), 0);
  EXPECT_EQ(ink(32), 0);
  EXPECT_EQ(ink(0xDB), 8 * 14);  // full block
  EXPECT_GT(ink('A'), 10);
  // 205, the double horizontal line: two full rows of ink.
  int fullRows = 0;
  for (int y = 0; y < 14; ++y) {
    bool full = true;
    for (int i = 0; i < 8; ++i) full = full && pixel(205, i, y);
    fullRows += full;
  }
  EXPECT_EQ(fullRows, 2);
  // The three codes taken from page 850: the right guillemet mirrors the left one, the
  // cent sign's stem rises above its body and the yen sign stands on a stem.
  for (int y = 0; y < 14; ++y)
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pixel(0xAF, i, y), pixel(0xAE, 6 - i, y)) << i << "," << y;
  // Comparing rows as text makes a failure print the shape it found.
  auto row = [&](int code, int y) {
    std::string r;
    for (int i = 0; i < 8; ++i) r += pixel(code, i, y) ? '#' : '.';
    return r;
  };
  EXPECT_EQ(row(0x9B, 2), "...##...");
  EXPECT_EQ(row(0x9D, 11), "...##...");
}

}  // namespace
}  // namespace kelmo
