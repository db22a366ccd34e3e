// The kelmo program: reads the command line, runs the application the way it asks and
// ends with its status.
#include <cstdio>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/options.h"
#include "app/runners.h"
#include "platform/console.h"
#include "platform/host.h"

// A bad command line ends with the usage status before anything runs, and help and version return
// before signals are caught.
int main(int argc, char** argv) {
  kelmo::AttachParentConsole();
  std::vector<std::string> arguments = kelmo::Utf8Arguments(argc, argv);
  // These point into the strings of `arguments`, which must stay unchanged through parsing. The
  // closing null mirrors `argv` and is not counted in the size passed on.
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  kelmo::Options options;
  std::string error;
  if (!kelmo::ParseOptions(static_cast<int>(arguments.size()), pointers.data(), options, error)) {
    kelmo::PrintMessage(error);
    kelmo::WriteText(stderr, "Try 'kelmo --help'.\n");
    return kelmo::kExitUsage;
  }
  switch (options.shows) {
    case kelmo::Options::Shows::Help: kelmo::WriteText(stdout, kelmo::HelpText()); return kelmo::kExitOk;
    case kelmo::Options::Shows::Version: kelmo::WriteText(stdout, "kelmo " KELMO_VERSION "\n"); return kelmo::kExitOk;
    case kelmo::Options::Shows::Nothing: break;
  }
  kelmo::CatchEndingSignals();
  // Editing wins when both `edit` and `headless` are set.
  const int status = options.edit       ? kelmo::RunEditing(options)
                     : options.headless ? kelmo::RunHeadless(options)
                                        : kelmo::RunInteractive(options);
  // Checked once the runner has returned, so a signal caught during the run takes the place of its
  // status.
  if (const int signal = kelmo::EndingSignal(); signal != 0) kelmo::EndBySignal(signal);
  return status;
}
