// Reading and writing UTF-8 one character at a time.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kelmo {

// Returned by NextCodePoint for bytes that are no UTF-8.
inline constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

// The character that starts at byte `at` of `text`, and `at` moved past it; at a byte that
// starts no well-formed character (a stray, an overlong form, a surrogate, past U+10FFFF,
// cut short) kNotUtf8, and `at` moved past that one byte.
char32_t NextCodePoint(std::string_view text, size_t& at);

// Appends character `c` in UTF-8.
void AppendUtf8(std::string& text, char32_t c);

}  // namespace kelmo
