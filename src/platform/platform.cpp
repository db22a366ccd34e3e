/*
 * Keeps a pointer to the running platform without owning it; SetPlatform must come before the
 * first ThePlatform.
 */
#include "platform/platform.h"

#include <cstdio>

#include "platform/host.h"

namespace kelmo {
namespace {
Platform* gPlatform = nullptr;
}

Platform& ThePlatform() { return *gPlatform; }
void SetPlatform(Platform* platform) { gPlatform = platform; }

void Platform::Tell(const std::string& problem) { PrintMessage(problem); }

}  // namespace kelmo
