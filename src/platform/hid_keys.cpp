#include "platform/hid_keys.h"

#include <iterator>

namespace kelmo {
namespace {

// DirectInput codes of HID usages 4 (A) to 99 (keypad period).
constexpr uint8_t kMain[] = {
    30,  48,  46,  32,  18,  33,  34,  35,  23,  36,  37,  38,  50,  49,  24,  25,   // A..P
    16,  19,  31,  20,  22,  47,  17,  45,  21,  44,                                 // Q..Z
    2,   3,   4,   5,   6,   7,   8,   9,   10,  11,                                 // 1..9, 0
    28,  1,   14,  15,  57,                             // Enter, Escape, Backspace, Tab, Space
    12,  13,  26,  27,  43,  43,  39,  40,  41,  51,  52,  53,  // - = [ ] \ # ; ' ` , . /
    58,                                                 // Caps Lock
    59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  87,  88,   // F1..F12
    183, 70,  197,                                      // Print Screen, Scroll Lock, Pause
    210, 199, 201, 211, 207, 209,                       // Insert, Home, Page Up, Delete, End, Page Down
    205, 203, 208, 200,                                 // Right, Left, Down, Up
    69,  181, 55,  74,  78,  156,                       // Num Lock, keypad / * - + Enter
    79,  80,  81,  75,  76,  77,  71,  72,  73,  82,  83,  // keypad 1..9, 0, period
};

// HID usages 224..231: the modifier keys.
constexpr uint8_t kModifiers[] = {29, 42, 56, 219, 157, 54, 184, 220};

// Browser key names of HID usages 4 to 99, in the order of kMain; usage 50 (the ISO key
// beside Enter) has no name of its own, browsers report it as "Backslash".
constexpr std::string_view kMainNames[] = {
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL", "KeyM",
    "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ",
    "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9", "Digit0",
    "Enter", "Escape", "Backspace", "Tab", "Space",
    "Minus", "Equal", "BracketLeft", "BracketRight", "Backslash", "", "Semicolon", "Quote", "Backquote",
    "Comma", "Period", "Slash",
    "CapsLock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PrintScreen", "ScrollLock", "Pause",
    "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp",
    "NumLock", "NumpadDivide", "NumpadMultiply", "NumpadSubtract", "NumpadAdd", "NumpadEnter",
    "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",
    "Numpad0", "NumpadDecimal",
};
static_assert(sizeof kMainNames / sizeof kMainNames[0] == sizeof kMain, "one name per table entry");

constexpr std::string_view kModifierNames[] = {"ControlLeft",  "ShiftLeft",  "AltLeft",  "MetaLeft",
                                               "ControlRight", "ShiftRight", "AltRight", "MetaRight"};

}  // namespace

uint8_t DirectInputCodeFromHidUsage(int usage) {
  constexpr int kFirst = 4;
  constexpr int kCount = static_cast<int>(sizeof kMain);
  static_assert(kFirst + kCount == 100, "the table ends at the keypad period");
  if (usage >= kFirst && usage < kFirst + kCount) return kMain[usage - kFirst];
  if (usage == 100) return 86;  // the extra key beside Left Shift on ISO keyboards
  if (usage >= 224 && usage <= 231) return kModifiers[usage - 224];
  return 0;
}

int HidUsageFromKeyName(std::string_view code) {
  if (code.empty()) return 0;
  for (size_t i = 0; i < std::size(kMainNames); ++i) {
    if (kMainNames[i] == code) return static_cast<int>(i) + 4;
  }
  if (code == "IntlBackslash") return 100;
  for (size_t i = 0; i < std::size(kModifierNames); ++i) {
    if (kModifierNames[i] == code) return static_cast<int>(i) + 224;
  }
  return 0;
}

}  // namespace kelmo
