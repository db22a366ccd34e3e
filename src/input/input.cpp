#include "input/input.h"

namespace kelmo {
InputState gInput;
int16_t InitInput() { return 0; }
bool InitKeyboard() { return true; }
bool InitMouse() { return true; }
void PollKeyboard() {}
void WaitKeyRelease(uint8_t) {}
void ShutdownInput() {}
}  // namespace kelmo
