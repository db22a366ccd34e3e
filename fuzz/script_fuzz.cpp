// Fuzzes the reading of automation scripts and recordings on arbitrary bytes: the check
// that runs before anything else, the header a replay reads, and the line-by-line reader
// a run uses must end with commands or a line's error, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/headless/script.h"
#include "capture/recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream header(text);
  kelmo::ReadRecordingHeader(header);
  std::istringstream check(text);
  kelmo::CheckScript(check);
  kelmo::ParseScript(text);
  return 0;
}
