#include "screens/screens.h"
#include "shell/shell.h"

namespace kelmo {
void TitleScreen() { gShell.AppState = StateStop; }
}  // namespace kelmo
