#include "board/simulation.h"

namespace kelmo {
void BombTick(int16_t, int16_t, int16_t) {}
}  // namespace kelmo
