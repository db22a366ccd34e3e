#include "board/simulation.h"

namespace kelmo {
bool PushAhead(int16_t, int16_t, int16_t, int16_t, int16_t) { return false; }
void MoveTile(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
}  // namespace kelmo
