// The SHA-256 digest, used to name the world file a recording was made with.
#pragma once
#include <string>

namespace kelmo {

// The digest of the file's bytes as 64 lower-case hex digits; empty when it cannot be read.
std::string FileSha256(const std::string& path);

}  // namespace kelmo
