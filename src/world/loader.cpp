#include "world/loader.h"

namespace kelmo {
int16_t LoadWorld(const std::string&) { return -2; }
}  // namespace kelmo
