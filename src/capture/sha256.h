// The SHA-256 digest, used to name the world file a recording was made with.
#pragma once
#include <string>

namespace kelmo {

// The digest of the world file's bytes as 64 lower-case hex digits; empty when it cannot
// be read as the loader reads a world (a folder, a device, a file larger than any world).
std::string FileSha256(const std::string& path);

}  // namespace kelmo
