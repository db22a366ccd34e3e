// Keys as the editor reads them: each press once, with its modifiers and the character it
// types, and held keys repeating.
#pragma once
#include <cstdint>
#include <vector>

namespace kelmo::editor {

inline constexpr int32_t kRepeatDelay = 400;
inline constexpr int32_t kRepeatInterval = 40;

struct KeyStroke {
  uint8_t code = 0;
  uint8_t modifiers = 0;  // KeyModifier bits
  char typed = 0;         // the printable character it types on a US layout, else 0
};

struct StrokeReader {
  bool held[256]{};
  int32_t repeatAt[256]{};
};

// Reads the keyboard (PollKeyboard) and appends the presses and repeats since the last read.
void ReadStrokes(StrokeReader& reader, int32_t now, std::vector<KeyStroke>& out);

}  // namespace kelmo::editor
