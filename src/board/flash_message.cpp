#include "board/simulation.h"

namespace kelmo {
void ShowFlashMessage(std::string_view, int16_t) {}
void DrawFlashMessage(int16_t, uint8_t) {}
void ClearMessageRow(int16_t, int16_t) {}
int16_t FindTimerSlot(int16_t) { return 150; }
}  // namespace kelmo
