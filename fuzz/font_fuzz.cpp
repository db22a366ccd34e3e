// Feeds arbitrary bytes to the font decoder: it must stay in bounds and terminate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  std::vector<uint8_t> output;
  const int32_t result = kelmo::DecodeFontBytes(file, output);
  if (result != 0 && result != -1) __builtin_trap();
  if (output.size() != static_cast<size_t>(kelmo::kFontBitmapSize)) __builtin_trap();
  return 0;
}
