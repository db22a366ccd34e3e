#include "object/object.h"

namespace kelmo {
void ExecuteCommand(int16_t& position, int16_t, int16_t) { position = 0; }
}  // namespace kelmo
