/*
 * Runs a shell command through popen, reads its output to the end before pclose waits for it, and
 * decodes the wait status into an exit code.
 */
#include "support/command_run.h"

#include <sys/wait.h>

#include <array>

namespace kelmo {

FILE* StartCommand(const std::string& command) { return popen(command.c_str(), "r"); }

CommandOutcome FinishCommand(FILE* pipe) {
  CommandOutcome o;
  if (!pipe) return o;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) o.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return o;
}

}  // namespace kelmo
