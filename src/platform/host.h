// What the host system tells every backend: where the program lives and the local time.
#pragma once
#include <string>

namespace kelmo {

// The folder of the running executable, without a trailing separator.
std::string ExecutableFolder();
// Seconds since local midnight, with fraction.
double LocalSecondsSinceMidnight();

}  // namespace kelmo
