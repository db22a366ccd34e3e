#include "platform/terminal/terminal_platform.h"

namespace kelmo {

bool TerminalAvailable() { return false; }

std::unique_ptr<Platform> MakeTerminalPlatform(std::string& error) {
  error = "the terminal backend is not available";
  return nullptr;
}

}  // namespace kelmo
