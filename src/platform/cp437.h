// Code page 437 to Unicode: the character each of the 256 font codes shows.
#pragma once
#include <cstdint>
#include <string_view>

namespace kelmo {

// The UTF-8 text of code page 437 character `code`. Code 0 is a blank, 255 a no-break space;
// the control codes 1..31 and 127 map to the pictures the font draws for them.
std::string_view Cp437ToUtf8(uint8_t code);

// The code whose character is code point c, or -1 when the font has none. Code points
// below 128 are their own codes (control characters included).
int Cp437FromCodePoint(char32_t c);

}  // namespace kelmo
