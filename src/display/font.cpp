#include "display/font.h"

namespace kelmo {
int32_t DecodeFontFile(const std::string&, std::vector<uint8_t>&) { return -1; }
int32_t DecodeFontBytes(const std::vector<uint8_t>&, std::vector<uint8_t>&) { return -1; }
int32_t LoadFont(const std::string&) { return -1; }
}  // namespace kelmo
