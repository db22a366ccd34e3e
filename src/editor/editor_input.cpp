#include "editor/editor_input.h"

#include "editor/editor_keys.h"
#include "input/input.h"
#include "platform/keys.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kModifierKeys[] = {KeyLeftShift, KeyRightShift, KeyLeftControl, 157, KeyLeftAlt, 184};

bool IsModifier(int code) {
  for (uint8_t m : kModifierKeys)
    if (m == code) return true;
  return false;
}

bool After(int32_t now, int32_t tick) { return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(tick)) >= 0; }

KeyStroke StrokeOf(uint8_t code) {
  KeyStroke s;
  s.code = code;
  if (KeyHeld(KeyLeftShift) || KeyHeld(KeyRightShift)) s.modifiers |= kShift;
  if (KeyHeld(KeyLeftControl) || KeyHeld(157)) s.modifiers |= kControl;
  if (KeyHeld(KeyLeftAlt) || KeyHeld(184)) s.modifiers |= kAlt;
  if ((s.modifiers & (kControl | kAlt)) == 0)
    if (const KeyInfo* k = KeyByCode(code)) {
      const char c = (s.modifiers & kShift) != 0 ? k->shifted : k->plain;
      if (c >= ' ' && c < 127) s.typed = c;
    }
  return s;
}

}  // namespace

void ReadStrokes(StrokeReader& reader, int32_t now, std::vector<KeyStroke>& out) {
  PollKeyboard();
  for (int code = 1; code < 256; ++code) {
    const bool held = KeyHeld(static_cast<uint8_t>(code));
    if (IsModifier(code)) continue;
    if (held && !reader.held[code]) {
      out.push_back(StrokeOf(static_cast<uint8_t>(code)));
      reader.repeatAt[code] = now + kRepeatDelay;
    } else if (held && After(now, reader.repeatAt[code])) {
      out.push_back(StrokeOf(static_cast<uint8_t>(code)));
      reader.repeatAt[code] = now + kRepeatInterval;
    }
    reader.held[code] = held;
  }
}

}  // namespace kelmo::editor
