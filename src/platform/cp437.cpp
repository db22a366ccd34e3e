/*
 * Converts between font codes and Unicode in both directions. Two tables give the code points of
 * the codes outside ASCII; from them a table of ready UTF-8 is built at compile time, which
 * Cp437ToUtf8 hands out, while Cp437FromCodePoint searches the same two tables backwards.
 * DecodeUtf8 supplies the code points for Cp437FromUtf8, which advances by the length it reports.
 */
#include "platform/cp437.h"

#include <array>

namespace kelmo {
namespace {

// Unicode code points of codes 0..31 and 127..255; 32..126 are ASCII.
constexpr char16_t kLow[32] = {
    u' ',    u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Indexed by code - 127: entry 0 is code 127 and entry 128 is code 255.
constexpr char16_t kHigh[129] = {
    u'\u2302',
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

// Three bytes are enough because a single char16_t never needs more in UTF-8. There is no
// terminating zero, so `length` must go along with the bytes.
struct Encoded {
  char bytes[3];
  uint8_t length;
};

// Splits the code point into six-bit groups from the low end: U+00E9 becomes C3 A9, and U+263A
// becomes E2 98 BA.
constexpr Encoded Encode(char16_t c) {
  if (c < 0x80) return {{static_cast<char>(c), 0, 0}, 1};
  if (c < 0x800)
    return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
  return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
           static_cast<char>(0x80 | (c & 0x3F))},
          3};
}

constexpr std::array<Encoded, 256> BuildTable() {
  std::array<Encoded, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const char16_t c = code < 32    ? kLow[code]
                       : code < 127 ? static_cast<char16_t>(code)
                                    : kHigh[code - 127];
    table[code] = Encode(c);
  }
  return table;
}

constexpr std::array<Encoded, 256> kTable = BuildTable();

}  // namespace

// The view points into the static table, so it stays valid for the whole run.
std::string_view Cp437ToUtf8(uint8_t code) { return {kTable[code].bytes, kTable[code].length}; }

int Cp437FromCodePoint(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  // Starts at 1 because code 0 shows a space, which has already returned as 32. Codes thus need
  // not survive a round trip: 0 comes back as 32.
  for (int code = 1; code < 32; ++code) {
    if (kLow[code] == c) return code;
  }
  for (int code = 127; code < 256; ++code) {
    if (kHigh[code - 127] == c) return code;
  }
  return -1;
}

// U+007F is refused here, yet U+2302, the picture of code 127, can still be typed and gives 127.
int Cp437FromTypedCharacter(char32_t c) { return c < 0x20 || c == 0x7F ? -1 : Cp437FromCodePoint(c); }

Utf8Character DecodeUtf8(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  // The lead byte sets the length. A continuation byte (80 to BF) cannot start a character and
  // gives 0, as does text that ends too early.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || text.size() < length) return {0, 0};
  // Keeps the lead's payload bits: the mask is 1F for two bytes, 0F for three and 07 for four.
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // Indexed by length, the smallest code point that needs that many bytes. C0 AF decodes to 2F,
  // below 80, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

std::string Cp437FromUtf8(std::string_view utf8) {
  std::string codes;
  while (!utf8.empty()) {
    const Utf8Character character = DecodeUtf8(utf8);
    const int code = character.length == 0 ? -1 : Cp437FromCodePoint(character.codePoint);
    codes += code < 0 ? '?' : static_cast<char>(code);
    // Advancing a single byte after a bad start lets decoding pick up again at the next good
    // character; a cut-off E2 86 at the end gives two '?'.
    utf8.remove_prefix(character.length == 0 ? 1 : character.length);
  }
  return codes;
}

}  // namespace kelmo
