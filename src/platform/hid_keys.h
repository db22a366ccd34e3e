// Physical keys by USB HID usage (keyboard page), the numbering SDL scancodes use,
// translated to DirectInput key codes.
#pragma once
#include <cstdint>
#include <string_view>

namespace kelmo {

// The DirectInput key code of the key with HID usage `usage`; 0 for keys without one.
uint8_t DirectInputCodeFromHidUsage(int usage);

// The HID usage of the physical key a browser names `code` (its KeyboardEvent.code, such
// as "KeyW", "ArrowUp" or "ShiftLeft"); 0 for names without one.
int HidUsageFromKeyName(std::string_view code);

}  // namespace kelmo
