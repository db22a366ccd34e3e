// Turns the bytes a terminal sends for keys into DirectInput key codes: plain
// characters, control characters and the escape sequences of cursor, editing and
// function keys (with their modifier forms, so Shift + arrow is told apart), and the
// key event reports of terminals that tell presses, repeats and releases apart.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pointer.h"

namespace kelmo {

struct KeyPress {
  uint8_t code = 0;    // DirectInput key code; 0 for a character beyond ASCII (see typed)
  bool shift = false;  // Shift was held with it
  bool release = false;  // the key was let go (only from terminals that report it)
  bool control = false;  // Ctrl was held with it
  bool alt = false;      // Alt was held with it
  uint8_t typed = 0;     // code 0: the character typed, as the font's code
  bool operator==(const KeyPress&) const = default;
};

// A mouse report (xterm's SGR form), in the terminal's own cells counted from 1.
struct TerminalPointer {
  PointerAction action = PointerAction::Move;
  int column = 1;
  int row = 1;
  uint8_t buttons = 0;  // as PointerEvent's
  int8_t wheel = 0;
  bool operator==(const TerminalPointer&) const = default;
};

// At most this many mouse reports wait for the reader; more are dropped.
inline constexpr size_t kMostTerminalPointers = 256;

// A lone ESC is the Escape key once this many milliseconds pass without the rest
// of a sequence.
inline constexpr int32_t kEscapeTimeout = 50;

struct KeyDecoder {
  std::string pending;       // the start of an escape sequence or a UTF-8 character not yet complete
  int32_t pendingSince = 0;  // when its ESC arrived
  bool interrupt = false;    // Ctrl+C was typed; the reader clears it
  bool keyEventsOffered = false;  // the terminal answered that it can report key events
  bool controlCIsKey = false;     // set: Ctrl+C is the C key with Ctrl, no interrupt
  std::vector<TerminalPointer> pointers;  // mouse reports; the reader takes them
};

// Decodes bytes received at `now`, appending the key presses they complete. A character
// beyond ASCII (UTF-8) that the font has is typed with no key; one it lacks is dropped.
void DecodeKeys(KeyDecoder& decoder, std::string_view bytes, int32_t now,
                std::vector<KeyPress>& out);
// Once kEscapeTimeout has passed since a pending ESC arrived, it is the Escape key;
// whatever followed it is decoded as ordinary input.
void ExpireEscape(KeyDecoder& decoder, int32_t now, std::vector<KeyPress>& out);
// Milliseconds until ExpireEscape has work, or -1 when no sequence is pending.
int32_t EscapeWait(const KeyDecoder& decoder, int32_t now);

}  // namespace kelmo
