// Generated worlds for the soak test: several boards joined by their edges, full of
// everything that acts (pushers, bombs, lions, tigers, objects with small random
// programs) and everything the player can take, push or open.
#pragma once
#include <cstdint>

#include "worldtext/world_file.h"

namespace kelmo::soak {

// Board 0 of the file is never entered (no exit can name it); boards 1..4 form a
// 2 x 2 square joined at their edges, and play starts on board 1.
inline constexpr int kSoakBoards = 5;

// The same world for the same seed.
worldtools::WorldRecord GenerateSoakWorld(uint32_t seed);

}  // namespace kelmo::soak
