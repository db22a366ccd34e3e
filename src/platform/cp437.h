// Code page 437 to Unicode: the character each of the 256 font codes shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

// The UTF-8 text of code page 437 character `code`. Code 0 is a blank, 255 a no-break space;
// the control codes 1..31 and 127 map to the pictures the font draws for them.
std::string_view Cp437ToUtf8(uint8_t code);

// The code whose character is code point c, or -1 when the font has none. Code points
// below 128 are their own codes (control characters included).
int Cp437FromCodePoint(char32_t c);
// The code of a character typed as text: Cp437FromCodePoint's, or -1 for a character the
// font lacks and for the control characters (below U+0020, and U+007F), which are keys.
int Cp437FromTypedCharacter(char32_t c);

struct Utf8Character {
  char32_t codePoint;
  size_t length;  // in bytes; 0 when the text does not start with a well-formed character
};

// The UTF-8 character at the start of non-empty text. Overlong forms, UTF-16 surrogates
// and code points past U+10FFFF are not well-formed.
Utf8Character DecodeUtf8(std::string_view text);

// UTF-8 text (a file name) as font codes: each character becomes its code, or '?' when the
// font has none; each byte that is not part of a well-formed character also becomes '?'.
std::string Cp437FromUtf8(std::string_view utf8);

}  // namespace kelmo
