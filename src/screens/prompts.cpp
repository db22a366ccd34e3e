#include "screens/screens.h"
#include "shell/shell.h"

namespace kelmo {
void QuitPrompt() { gShell.AppState = StateStop; }
void ExitGamePrompt() { gShell.AppState = StateTitle; }
}  // namespace kelmo
