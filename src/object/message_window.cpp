#include "object/object.h"

namespace kelmo {
void ShowObjectMessage(int16_t, int16_t) {}
}  // namespace kelmo
