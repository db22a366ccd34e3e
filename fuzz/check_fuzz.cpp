// Fuzzes the world checker on arbitrary file contents: world files (bytes starting FF FF)
// and world sources alike must give findings, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "worldtext/world_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelmo::worldtools::CheckWorld("fuzz", std::vector<uint8_t>(data, data + size));
  return 0;
}
