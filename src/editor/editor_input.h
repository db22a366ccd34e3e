// Keys as the editor reads them: each press once, with its modifiers and the character it
// types, and held keys repeating.
#pragma once
#include <cstdint>
#include <vector>

namespace kelmo::editor {

struct KeyStroke {
  uint8_t code = 0;       // 0: a character typed with no key of its own
  uint8_t modifiers = 0;  // KeyModifier bits
  uint8_t typed = 0;      // the character it typed, as the font's code, else 0
};

// Appends the key presses the platform kept since the last read (the keyboard is polled
// too, for the screens that read held keys).
void ReadStrokes(std::vector<KeyStroke>& out);
// Drops the presses not read yet.
void ForgetStrokes();

}  // namespace kelmo::editor
