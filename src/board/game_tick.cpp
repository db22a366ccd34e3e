#include "board/simulation.h"

namespace kelmo {
SimulationState gSimulation;
void GameTick(int32_t) {}
void DrawCounter(int32_t, int16_t) {}
}  // namespace kelmo
