// Physical keys by USB HID usage (keyboard page), the numbering SDL scancodes use,
// translated to DirectInput key codes.
#pragma once
#include <cstdint>

namespace kelmo {

// The DirectInput key code of the key with HID usage `usage`; 0 for keys without one.
uint8_t DirectInputCodeFromHidUsage(int usage);

}  // namespace kelmo
