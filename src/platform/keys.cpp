/*
 * Keeps the table of physical keys and translates between key codes, HID usages, names, escape
 * sequence numbers and typed characters. kTyped is derived from kKeys at compile time, so looking
 * up a character is one array index, while the lookups by other properties scan the rows through
 * FindKey. KeyCodeByName and KeyNameByCode form a pair that must agree on names and digits. The
 * tables are constant and need no set-up call; gKeyOptions is the one variable here that can
 * change.
 */
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace kelmo {
namespace {

// One row per physical key, in the order of HID usages. Usage 50 (the ISO key beside
// Enter) has no browser name of its own: browsers report it as "Backslash".
constexpr KeyInfo kKeys[] = {
    {30, 4, "KeyA", "A", 'a', 'A', 0, 0, 0},
    {48, 5, "KeyB", "B", 'b', 'B', 0, 0, 0},
    {46, 6, "KeyC", "C", 'c', 'C', 0, 0, 0},
    {32, 7, "KeyD", "D", 'd', 'D', 0, 0, 0},
    {18, 8, "KeyE", "E", 'e', 'E', 0, 0, 0},
    {33, 9, "KeyF", "F", 'f', 'F', 0, 0, 0},
    {34, 10, "KeyG", "G", 'g', 'G', 0, 0, 0},
    {35, 11, "KeyH", "H", 'h', 'H', 0, 0, 0},
    {23, 12, "KeyI", "I", 'i', 'I', 0, 0, 0},
    {36, 13, "KeyJ", "J", 'j', 'J', 0, 0, 0},
    {37, 14, "KeyK", "K", 'k', 'K', 0, 0, 0},
    {38, 15, "KeyL", "L", 'l', 'L', 0, 0, 0},
    {50, 16, "KeyM", "M", 'm', 'M', 0, 0, 0},
    {KeyN, 17, "KeyN", "N", 'n', 'N', 0, 0, 0},
    {24, 18, "KeyO", "O", 'o', 'O', 0, 0, 0},
    {KeyP, 19, "KeyP", "P", 'p', 'P', 0, 0, 0},
    {KeyQ, 20, "KeyQ", "Q", 'q', 'Q', 0, 0, 0},
    {19, 21, "KeyR", "R", 'r', 'R', 0, 0, 0},
    {31, 22, "KeyS", "S", 's', 'S', 0, 0, 0},
    {KeyT, 23, "KeyT", "T", 't', 'T', 0, 0, 0},
    {22, 24, "KeyU", "U", 'u', 'U', 0, 0, 0},
    {47, 25, "KeyV", "V", 'v', 'V', 0, 0, 0},
    {KeyW, 26, "KeyW", "W", 'w', 'W', 0, 0, 0},
    {45, 27, "KeyX", "X", 'x', 'X', 0, 0, 0},
    {KeyY, 28, "KeyY", "Y", 'y', 'Y', 0, 0, 0},
    {44, 29, "KeyZ", "Z", 'z', 'Z', 0, 0, 0},
    {2, 30, "Digit1", "1", '1', '!', 0, 0, 0},
    {3, 31, "Digit2", "2", '2', '@', 0, 0, 0},
    {4, 32, "Digit3", "3", '3', '#', 0, 0, 0},
    {5, 33, "Digit4", "4", '4', '$', 0, 0, 0},
    {6, 34, "Digit5", "5", '5', '%', 0, 0, 0},
    {7, 35, "Digit6", "6", '6', '^', 0, 0, 0},
    {8, 36, "Digit7", "7", '7', '&', 0, 0, 0},
    {9, 37, "Digit8", "8", '8', '*', 0, 0, 0},
    {10, 38, "Digit9", "9", '9', '(', 0, 0, 0},
    {11, 39, "Digit0", "0", '0', ')', 0, 0, 0},
    {KeyEnter, 40, "Enter", "Enter", '\r', 0, 0, 0, 0},
    {KeyEscape, 41, "Escape", "Escape", '\x1b', 0, 0, 0, 0},
    {14, 42, "Backspace", "Backspace", '\x7f', 0, 0, 0, 0},
    {15, 43, "Tab", "Tab", '\t', 0, 0, 0, 0},
    {KeySpace, 44, "Space", "Space", ' ', 0, 0, 0, 0},
    {12, 45, "Minus", "", '-', '_', 0, 0, 0},
    {13, 46, "Equal", "", '=', '+', 0, 0, 0},
    {26, 47, "BracketLeft", "", '[', '{', 0, 0, 0},
    {27, 48, "BracketRight", "", ']', '}', 0, 0, 0},
    {43, 49, "Backslash", "", '\\', '|', 0, 0, 0},
    {43, 50, "", "", 0, 0, 0, 0, 0},
    {39, 51, "Semicolon", "", ';', ':', 0, 0, 0},
    {40, 52, "Quote", "", '\'', '"', 0, 0, 0},
    {41, 53, "Backquote", "", '`', '~', 0, 0, 0},
    {51, 54, "Comma", "", ',', '<', 0, 0, 0},
    {52, 55, "Period", "", '.', '>', 0, 0, 0},
    {53, 56, "Slash", "", '/', '?', 0, 0, 0},
    {58, 57, "CapsLock", "", 0, 0, 0, 0, 0},
    {59, 58, "F1", "F1", 0, 0, 'P', 11, 0},
    {60, 59, "F2", "F2", 0, 0, 'Q', 12, 0},
    {61, 60, "F3", "F3", 0, 0, 'R', 13, 0},
    {62, 61, "F4", "F4", 0, 0, 'S', 14, 0},
    {63, 62, "F5", "F5", 0, 0, 0, 15, 0},
    {64, 63, "F6", "F6", 0, 0, 0, 17, 0},
    {65, 64, "F7", "F7", 0, 0, 0, 18, 0},
    {66, 65, "F8", "F8", 0, 0, 0, 19, 0},
    {67, 66, "F9", "F9", 0, 0, 0, 20, 0},
    {68, 67, "F10", "F10", 0, 0, 0, 21, 0},
    {87, 68, "F11", "F11", 0, 0, 0, 23, 0},
    {KeyF12, 69, "F12", "F12", 0, 0, 0, 24, 0},
    {KeyPrintScreen, 70, "PrintScreen", "", 0, 0, 0, 0, 57361},
    {70, 71, "ScrollLock", "", 0, 0, 0, 0, 0},
    {197, 72, "Pause", "", 0, 0, 0, 0, 0},
    {210, 73, "Insert", "Insert", 0, 0, 0, 2, 0},
    {199, 74, "Home", "Home", 0, 0, 'H', 1, 0},
    {201, 75, "PageUp", "PageUp", 0, 0, 0, 5, 0},
    {211, 76, "Delete", "Delete", 0, 0, 0, 3, 0},
    {207, 77, "End", "End", 0, 0, 'F', 4, 0},
    {209, 78, "PageDown", "PageDown", 0, 0, 0, 6, 0},
    {KeyRight, 79, "ArrowRight", "Right", 0, 0, 'C', 0, 0},
    {KeyLeft, 80, "ArrowLeft", "Left", 0, 0, 'D', 0, 0},
    {KeyDown, 81, "ArrowDown", "Down", 0, 0, 'B', 0, 0},
    {KeyUp, 82, "ArrowUp", "Up", 0, 0, 'A', 0, 0},
    {69, 83, "NumLock", "", 0, 0, 0, 0, 0},
    {181, 84, "NumpadDivide", "", 0, 0, 0, 0, 0},
    {55, 85, "NumpadMultiply", "", 0, 0, 0, 0, 0},
    {74, 86, "NumpadSubtract", "", 0, 0, 0, 0, 0},
    {78, 87, "NumpadAdd", "", 0, 0, 0, 0, 0},
    {156, 88, "NumpadEnter", "", 0, 0, 'M', 0, 57414},
    {79, 89, "Numpad1", "", 0, 0, 0, 0, 0},
    {80, 90, "Numpad2", "", 0, 0, 0, 0, 0},
    {81, 91, "Numpad3", "", 0, 0, 0, 0, 0},
    {75, 92, "Numpad4", "", 0, 0, 0, 0, 0},
    {76, 93, "Numpad5", "", 0, 0, 0, 0, 0},
    {77, 94, "Numpad6", "", 0, 0, 0, 0, 0},
    {71, 95, "Numpad7", "", 0, 0, 0, 0, 0},
    {72, 96, "Numpad8", "", 0, 0, 0, 0, 0},
    {73, 97, "Numpad9", "", 0, 0, 0, 0, 0},
    {82, 98, "Numpad0", "", 0, 0, 0, 0, 0},
    {83, 99, "NumpadDecimal", "", 0, 0, 0, 0, 0},
    {86, 100, "IntlBackslash", "", 0, 0, 0, 0, 0},
    {29, 224, "ControlLeft", "LControl", 0, 0, 0, 0, 57442},
    {KeyLeftShift, 225, "ShiftLeft", "LShift", 0, 0, 0, 0, 57441},
    {56, 226, "AltLeft", "LAlt", 0, 0, 0, 0, 57443},
    {219, 227, "MetaLeft", "", 0, 0, 0, 0, 0},
    {157, 228, "ControlRight", "", 0, 0, 0, 0, 57448},
    {KeyRightShift, 229, "ShiftRight", "RShift", 0, 0, 0, 0, 57447},
    {184, 230, "AltRight", "", 0, 0, 0, 0, 57449},
    {220, 231, "MetaRight", "", 0, 0, 0, 0, 0},
};

// The key behind each ASCII byte a terminal sends: the US layout's characters, Line Feed
// as Enter, Backspace's other byte, and Ctrl + letter (a control byte) as the letter.
constexpr std::array<TypedKey, 128> kTyped = [] {
  // An entry left at code 0 means that no key types the byte. A character of 128 or more in kKeys
  // would index past the end and fail to compile.
  std::array<TypedKey, 128> t{};
  for (const KeyInfo& k : kKeys) {
    // The first row that claims a character keeps it, since a filled entry has a nonzero code. Row
    // KeyA puts {30, true} at 'A' and {30, false} at 'a'.
    if (k.shifted != 0 && t[static_cast<uint8_t>(k.shifted)].code == 0) t[static_cast<uint8_t>(k.shifted)] = {k.code, true};
    if (k.plain != 0 && t[static_cast<uint8_t>(k.plain)].code == 0) t[static_cast<uint8_t>(k.plain)] = {k.code, false};
  }
  t['\n'] = t['\r'];
  t[0x08] = t[0x7F];
  // Byte 3 is Ctrl+C and takes code 46 from 'c'. Bytes 8, 9, 10 and 13 already have a key and stay
  // Backspace, Tab and Enter instead of turning into H, I, J and M.
  for (int i = 1; i <= 26; ++i)
    if (t[i].code == 0) t[i] = {t['a' + i - 1].code, false};
  return t;
}();

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Returns the first match in table order, which decides for code 43: the Backslash row and that of
// usage 50 both carry it, and Backslash comes first. The pointer leads into constant static data,
// so it stays valid for the whole run.
template <typename Match>
const KeyInfo* FindKey(Match match) {
  for (const KeyInfo& k : kKeys)
    if (match(k)) return &k;
  return nullptr;
}

}  // namespace

KeyOptions gKeyOptions;

std::span<const KeyInfo> AllKeys() { return kKeys; }

const KeyInfo* KeyByCode(uint8_t code) {
  return code == 0 ? nullptr : FindKey([&](const KeyInfo& k) { return k.code == code; });
}
// No row has usage 0, so 0 finds nothing without a test of its own. The comparison is made in int,
// so 260 does not wrap round to usage 4.
const KeyInfo* KeyByUsage(int usage) {
  return FindKey([&](const KeyInfo& k) { return k.usage == usage; });
}
const KeyInfo* KeyByCodeName(std::string_view codeName) {
  // The row of usage 50 has an empty name and would otherwise be the match.
  if (codeName.empty()) return nullptr;
  return FindKey([&](const KeyInfo& k) { return k.codeName == codeName; });
}
const KeyInfo* KeyByFinal(char final) {
  // Zero marks a row without a final byte, so searching for it would return the very first row,
  // KeyA.
  if (final == 0) return nullptr;
  return FindKey([&](const KeyInfo& k) { return k.final == final; });
}
const KeyInfo* KeyByTilde(int number) {
  if (number <= 0) return nullptr;
  return FindKey([&](const KeyInfo& k) { return k.tilde == number; });
}
const KeyInfo* KeyByCodePoint(int codePoint) {
  if (codePoint <= 0) return nullptr;
  return FindKey([&](const KeyInfo& k) { return k.codePoint == codePoint; });
}

uint8_t DirectInputCodeFromHidUsage(int usage) {
  const KeyInfo* k = usage > 0 ? KeyByUsage(usage) : nullptr;
  return k ? k->code : 0;
}

int HidUsageFromKeyName(std::string_view codeName) {
  const KeyInfo* k = KeyByCodeName(codeName);
  return k ? k->usage : 0;
}

TypedKey KeyTyping(unsigned char c) { return c < kTyped.size() ? kTyped[c] : TypedKey{}; }

uint8_t UsLayoutCharacter(uint8_t code, bool shift, bool control, bool alt) {
  const KeyInfo* k = control || alt ? nullptr : KeyByCode(code);
  const char c = k == nullptr ? 0 : shift ? k->shifted : k->plain;
  // The range drops the control bytes that Enter, Tab, Escape and Backspace (127) have as plain
  // characters. Code 2 with Shift gives '!', code 28 gives 0.
  return c >= ' ' && c < 127 ? static_cast<uint8_t>(c) : 0;
}

uint8_t KeypadAsMainKey(uint8_t code, bool numLock) {
  // Code 72 becomes KeyUp (200) with Num Lock off but stays 72 with it on, while 156 becomes
  // KeyEnter (28) either way.
  for (const KeypadKey& k : kKeypadMainKeys)
    if (code == k.keypad && !(numLock && k.onlyWithoutNumLock)) return k.main;
  return code;
}

uint8_t LetterKey(char32_t c) {
  // Folding to lower case leaves one range to test, and that test also keeps the index inside
  // kTyped for code points beyond ASCII. 'Q' (81) becomes 'q' (113) and gives 16.
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return c >= 'a' && c <= 'z' ? kTyped[c].code : 0;
}

int KeyCodeByName(std::string_view name) {
  // Names go before numbers, so "1" is the digit key with code 2. Rows without a script name are
  // skipped, or an empty name would match the first of them.
  if (const KeyInfo* k = FindKey([&](const KeyInfo& k) { return !k.scriptName.empty() && SameName(name, k.scriptName); }))
    return k->code;
  if (name.size() < 2) return -1;
  // from_chars would accept a leading minus, so the digits are checked first and "-5" is unknown.
  for (char c : name)
    if (c < '0' || c > '9') return -1;
  int code = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
  // A number too large for int sets ec, and one above 255 is turned down: "256" gives -1, while
  // "10" gives 10, the code of the 9 key.
  return ec == std::errc() && end == name.data() + name.size() && code <= 255 ? code : -1;
}

std::string KeyNameByCode(int code) {
  if (code > 0 && code <= 255)
    if (const KeyInfo* k = FindKey([&](const KeyInfo& k) { return k.code == code && !k.scriptName.empty(); }))
      return std::string(k->scriptName);
  char digits[8];
  // Two digits at least, because KeyCodeByName reads a single digit as a key's name: code 0
  // becomes "00", whereas "0" would read back as 11.
  std::snprintf(digits, sizeof digits, "%02d", code);
  return digits;
}

}  // namespace kelmo
