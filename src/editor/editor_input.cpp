/*
 * Turns the platform's queue of key presses into the editor's strokes: the keyboard is polled
 * first, then presses are taken until none is left, to be kept as strokes or thrown away.
 */
#include "editor/editor_input.h"

#include "editor/editor_keys.h"
#include "input/input.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kModifierKeys[] = {KeyLeftShift, KeyRightShift, KeyLeftControl, kRightControlKey, KeyLeftAlt, kRightAltKey};

bool IsModifier(int code) {
  for (uint8_t m : kModifierKeys)
    if (m == code) return true;
  return false;
}

KeyStroke StrokeOf(const PressedKey& key) {
  KeyStroke s;
  s.code = key.code;
  if (key.shift) s.modifiers |= kShift;
  if (key.control) s.modifiers |= kControl;
  if (key.alt) s.modifiers |= kAlt;
  s.typed = key.typed;
  return s;
}

}  // namespace

void ReadStrokes(std::vector<KeyStroke>& out) {
  PollKeyboard();
  // A modifier pressed by itself gives no stroke; it shows only as a bit of the key pressed with
  // it.
  for (PressedKey key; ThePlatform().TakeKeyPress(key);)
    if (!IsModifier(key.code)) out.push_back(StrokeOf(key));
}

void ForgetStrokes() {
  PollKeyboard();
  for (PressedKey key; ThePlatform().TakeKeyPress(key);) {
  }
}

}  // namespace kelmo::editor
