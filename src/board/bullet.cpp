#include "board/simulation.h"

namespace kelmo {
void BulletTick(int16_t, int16_t, int16_t) {}
}  // namespace kelmo
