#include "board/simulation.h"

namespace kelmo {
void PlayerTick(int16_t, int16_t, int16_t) {}
int16_t FindFreeStat(int16_t) { return 150; }
}  // namespace kelmo
