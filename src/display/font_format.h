// The code-page font file: what the font loader reads and the font maker writes.
//
// The file decodes to a bitmap of output positions 1..kLastPosition, all 0 at first;
// glyph pixel (x, y) of the 2048 x 14 sheet (256 glyphs of 8 x 14 side by side) is
// position 1 + y * kSheetWidth + x, 1 for a lit pixel. The file is a sequence of tokens:
//   a literal run   0x80 | n >> 8, n & 0xFF, n data bytes, one unused byte:
//                   the data goes to the next n positions;
//   a copy          s >> 8, s & 0xFF, m >> 8, m & 0xFF (bit 7 of the third byte ignored):
//                   the m bytes from position s on go to the next m positions, one by
//                   one, so a source reaching into the bytes being written repeats them.
// n, s and m have 15 bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace kelmo::fontformat {

inline constexpr std::string_view kFontName = "MODE437";
inline constexpr std::string_view kFontFileName = "MODE437.cpi";

inline constexpr int kGlyphWidth = kCellPixelWidth;  // a glyph fills a text cell
inline constexpr int kGlyphHeight = kCellPixelHeight;
inline constexpr int kGlyphCount = 256;
inline constexpr int kSheetWidth = kGlyphCount * kGlyphWidth;  // 2048
inline constexpr int kSheetHeight = kGlyphHeight;
inline constexpr size_t kBitmapBytes = size_t{kSheetWidth} * kSheetHeight;  // 28672
inline constexpr size_t kLastPosition = 32768;
inline constexpr size_t kMaxCount = 0x7FFF;  // of a run's length, a copy's source and length
inline constexpr uint8_t kLiteralFlag = 0x80;
inline constexpr size_t kLiteralHeadBytes = 2;
inline constexpr size_t kLiteralTailBytes = 1;
inline constexpr size_t kCopyBytes = 4;

// The output position of pixel (x, y) of the sheet.
constexpr size_t PixelPosition(int x, int y) { return 1 + static_cast<size_t>(y) * kSheetWidth + static_cast<size_t>(x); }

struct Token {
  bool literal = false;
  size_t count = 0;   // bytes the token puts out
  size_t source = 0;  // of a copy: the first position copied
  size_t data = 0;    // of a literal run: the file offset of its data
  size_t next = 0;    // the file offset after the token
};

// The token at offset p of file; false when the file ends inside it (a literal run's
// unused byte may be missing at the very end).
inline bool ReadToken(std::span<const uint8_t> file, size_t p, Token& token) {
  if (p + 1 >= file.size()) return false;
  const uint8_t b = file[p], c = file[p + 1];
  token.literal = (b & kLiteralFlag) != 0;
  if (token.literal) {
    token.count = static_cast<size_t>(b & 0x7F) << 8 | c;
    token.data = p + kLiteralHeadBytes;
    if (token.count > file.size() - token.data) return false;
    token.next = token.data + token.count + kLiteralTailBytes;
    return true;
  }
  if (p + kCopyBytes > file.size()) return false;
  token.source = static_cast<size_t>(b) << 8 | c;
  token.count = static_cast<size_t>(file[p + 2] & 0x7F) << 8 | file[p + 3];
  token.next = p + kCopyBytes;
  return true;
}

inline void AppendLiteralRun(std::vector<uint8_t>& file, std::span<const uint8_t> bytes) {
  file.push_back(static_cast<uint8_t>(kLiteralFlag | bytes.size() >> 8));
  file.push_back(static_cast<uint8_t>(bytes.size() & 0xFF));
  file.insert(file.end(), bytes.begin(), bytes.end());
  file.insert(file.end(), kLiteralTailBytes, 0);
}

inline void AppendCopy(std::vector<uint8_t>& file, size_t source, size_t length) {
  file.push_back(static_cast<uint8_t>(source >> 8));
  file.push_back(static_cast<uint8_t>(source & 0xFF));
  file.push_back(static_cast<uint8_t>(length >> 8));
  file.push_back(static_cast<uint8_t>(length & 0xFF));
}

}  // namespace kelmo::fontformat
