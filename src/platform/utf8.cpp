/*
 * Decodes and encodes UTF-8 without keeping state: the caller's index carries the position from
 * one decoded character to the next.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace kelmo {

char32_t NextCodePoint(std::string_view text, size_t& at) {
  // Needs `at` < text.size(), which is not checked here. The index moves now, so each failure
  // below leaves it one byte on and a loop over malformed text still ends.
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  // The bytes that follow a lead byte; 0 for a byte that leads no character.
  const size_t extra = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
  if (extra == 0 || at + extra > text.size()) return kNotUtf8;
  char32_t c = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : lead & 0x1F;
  for (size_t k = 0; k < extra; ++k) {
    const auto next = static_cast<uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return kNotUtf8;
    c = (c << 6) | (next & 0x3F);
  }
  // The smallest value that needs this length: E0 80 80 decodes to 0, below 0x800, so it is
  // refused as overlong.
  const char32_t least = extra == 3 ? 0x10000 : extra == 2 ? 0x800 : 0x80;
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kNotUtf8;
  at += extra;
  return c;
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
    text.push_back(static_cast<char>(0xC0 | (c >> 6)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (c >> 12)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (c >> 18)));
    text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace kelmo
