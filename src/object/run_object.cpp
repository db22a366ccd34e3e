#include "object/object.h"

namespace kelmo {
ObjectState gObject;
void RunObject(int16_t, int16_t) {}
void StepObject(int16_t, int16_t, int16_t, int16_t) {}
}  // namespace kelmo
