// Running the build's programs through the shell, as a user does, for the tests of their
// command lines.
#pragma once
#include <cstdio>
#include <string>

namespace kelmo {

struct CommandOutcome {
  int status = -1;     // the exit status, or -1 when the command did not end normally
  std::string output;  // what it wrote to the pipe
};

// Starts command with its standard output on a pipe; null when it cannot start.
FILE* StartCommand(const std::string& command);

// Reads the pipe to its end and waits for the command.
CommandOutcome FinishCommand(FILE* pipe);

inline CommandOutcome RunCommand(const std::string& command) { return FinishCommand(StartCommand(command)); }

}  // namespace kelmo
