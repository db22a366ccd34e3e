// The ways the program runs: driven by a script, or played in a window or a terminal
// (live, recorded or replaying a recording). Each returns the program's exit status.
#pragma once
#include "app/options.h"

namespace kelmo {

int RunHeadless(Options o);
int RunInteractive(Options o);
// The board editor, headless with a script or in a window or a terminal.
int RunEditing(Options o);

}  // namespace kelmo
