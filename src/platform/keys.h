// Every key of a keyboard once: its DirectInput code (the numbering the engine reads),
// its USB HID usage (the numbering of SDL scancodes), the browser's name for it, the name
// automation scripts use, and what a terminal sends for it. The window, the terminal, the
// page, scripts and recordings all read this table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelmo {

struct KeyInfo {
  uint8_t code;                 // DirectInput key code
  uint8_t usage;                // USB HID usage on the keyboard page
  std::string_view codeName;    // the browser's KeyboardEvent.code
  std::string_view scriptName;  // empty for keys a script names by number
  char plain = 0;               // the character it types on a US layout, unshifted
  char shifted = 0;             // and with Shift
  char final = 0;               // final byte of its CSI / SS3 escape sequence
  uint8_t tilde = 0;            // number of its "CSI number ~" sequence
  uint16_t codePoint = 0;       // code point of key event reports for keys that type nothing
};

std::span<const KeyInfo> AllKeys();

// The first key of the table with that property; nullptr when there is none.
const KeyInfo* KeyByCode(uint8_t code);
const KeyInfo* KeyByUsage(int usage);
const KeyInfo* KeyByCodeName(std::string_view codeName);
const KeyInfo* KeyByFinal(char final);
const KeyInfo* KeyByTilde(int number);
const KeyInfo* KeyByCodePoint(int codePoint);

// The DirectInput code of the key with HID usage `usage`; 0 for keys without one.
uint8_t DirectInputCodeFromHidUsage(int usage);
// The HID usage of the key a browser names `codeName`; 0 for names without one.
int HidUsageFromKeyName(std::string_view codeName);

// The key that types the ASCII character `c` on a US layout, and whether Shift is held
// for it; 0 for characters no key types.
struct TypedKey {
  uint8_t code = 0;
  bool shift = false;
};
TypedKey KeyTyping(unsigned char c);
// The printable character key `code` types on a US layout, with Shift held or not; 0 for
// a key that types none, and for every key with Ctrl or Alt held.
uint8_t UsLayoutCharacter(uint8_t code, bool shift, bool control, bool alt);

// The keypad's Enter acts as Enter and, with Num Lock off, its arrow keys as the arrows;
// every other code is returned as it is.
uint8_t KeypadAsMainKey(uint8_t code, bool numLock);

// The DirectInput code of the letter `c` (either case), 0 when `c` is no letter.
uint8_t LetterKey(char32_t c);

// The DirectInput code of a key name (its script name in any case) or of a decimal code
// 0..255 written with two or more digits ("01" is Escape, while "1" names the digit key);
// -1 when the name is unknown.
int KeyCodeByName(std::string_view name);
// The name KeyCodeByName reads back as `code`: the key's script name where it has one,
// otherwise the code in two or more digits.
std::string KeyNameByCode(int code);

// How a backend that knows both maps letter keys: by the letter the key types in the
// user's layout, or by its position on a US keyboard.
enum class KeyMapping : uint8_t { Letter, Position };
struct KeyOptions {
  KeyMapping mapping = KeyMapping::Letter;
};
extern KeyOptions gKeyOptions;

// DirectInput codes the application reads. Print Screen saves a picture in the backends
// and never reaches the engine.
enum KeyCode : uint8_t {
  KeyEscape = 1,
  KeyQ = 16,
  KeyW = 17,
  KeyT = 20,
  KeyY = 21,
  KeyP = 25,
  KeyEnter = 28,
  KeyLeftControl = 29,
  KeyLeftShift = 42,
  KeyN = 49,
  KeyRightShift = 54,
  KeyLeftAlt = 56,
  KeySpace = 57,
  KeyF12 = 88,
  KeyPrintScreen = 183,
  KeyUp = 200,
  KeyLeft = 203,
  KeyRight = 205,
  KeyDown = 208,
};
inline constexpr uint8_t kPrintScreenKey = KeyPrintScreen;
inline constexpr uint8_t kRightControlKey = 157;
inline constexpr uint8_t kRightAltKey = 184;
// The keys of the keypad that act as a key of the main block: Enter always, 8, 4, 6 and 2
// as the arrows while Num Lock is off (KeypadAsMainKey).
struct KeypadKey {
  uint8_t keypad;
  uint8_t main;
  bool onlyWithoutNumLock;
};
inline constexpr KeypadKey kKeypadMainKeys[] = {
    {156, KeyEnter, false}, {72, KeyUp, true}, {75, KeyLeft, true}, {77, KeyRight, true}, {80, KeyDown, true}};
// The keys the engine reads (all of the above but Print Screen): a backend that shares the
// keyboard with its host, as the page does with the browser, leaves every other key to it.
inline constexpr uint8_t kEngineKeys[] = {KeyEscape, KeyQ,     KeyW,          KeyT,     KeyY,  KeyP,
                                          KeyEnter,  KeyLeftShift, KeyN,     KeyRightShift, KeySpace, KeyF12,
                                          KeyUp,     KeyLeft,  KeyRight,      KeyDown};

}  // namespace kelmo
