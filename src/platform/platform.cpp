/*
 * Holds one unowned pointer, which SetPlatform must fill before ThePlatform dereferences it.
 */
#include "platform/platform.h"

namespace kelmo {
namespace {
Platform* gPlatform = nullptr;
}

Platform& ThePlatform() { return *gPlatform; }
void SetPlatform(Platform* platform) { gPlatform = platform; }

}  // namespace kelmo
