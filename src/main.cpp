// The kelmo program: reads the command line, runs the application the way it asks and
// ends with its status.
#include <cstdio>
#include <string>

#include "app/messages.h"
#include "app/options.h"
#include "app/runners.h"

int main(int argc, char** argv) {
  kelmo::Options options;
  std::string error;
  if (!kelmo::ParseOptions(argc, argv, options, error)) {
    kelmo::PrintMessage(error);
    std::fputs("Try 'kelmo --help'.\n", stderr);
    return kelmo::kExitUsage;
  }
  switch (options.shows) {
    case kelmo::Options::Shows::Help: std::fputs(kelmo::HelpText().c_str(), stdout); return kelmo::kExitOk;
    case kelmo::Options::Shows::Version: std::puts("kelmo " KELMO_VERSION); return kelmo::kExitOk;
    case kelmo::Options::Shows::Nothing: break;
  }
  return options.headless ? kelmo::RunHeadless(options) : kelmo::RunInteractive(options);
}
