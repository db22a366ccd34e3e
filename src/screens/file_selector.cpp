#include "screens/screens.h"
#include "shell/shell.h"

namespace kelmo {
void FileSelector() { gShell.AppState = StateTitle; }
}  // namespace kelmo
