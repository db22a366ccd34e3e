// Reading a world file into the one World of the run.
#pragma once
#include <cstdint>
#include <string>

namespace kelmo {

int16_t LoadWorld(const std::string& path);

}  // namespace kelmo
