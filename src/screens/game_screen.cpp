#include "screens/screens.h"
#include "shell/shell.h"

namespace kelmo {
void GameScreen() { gShell.AppState = StateTitle; }
}  // namespace kelmo
