#include "board/simulation.h"

namespace kelmo {
void LionTigerTick(int16_t, int16_t, int16_t) {}
}  // namespace kelmo
