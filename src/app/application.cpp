#include "app/application.h"

#include "input/input.h"
#include "shell/shell.h"

namespace kelmo {

void RunApplication(Platform& platform, const StartSettings& start) {
  gShell.WorldSearchFolder = start.folder;
  if (start.folder.empty()) {
    const size_t slash = start.worldPath.rfind('/');
    gShell.WorldSearchFolder = start.worldPath.empty()       ? platform.AppFolder()
                               : slash == std::string::npos ? std::string(".")
                               : slash == 0                 ? std::string("/")
                                                            : start.worldPath.substr(0, slash);
  }
  gShell.StartWorldPath = start.worldPath;
  gShell.haveSeed = start.haveSeed;
  gShell.seed = start.seed;
  gInput.rules = start.input;
  gKeyOptions.mapping = start.keys;
  gShell.StartBoard = static_cast<int16_t>(start.startBoard);
  gShell.StartX = static_cast<int16_t>(start.startX);
  gShell.StartY = static_cast<int16_t>(start.startY);
  SetPlatform(&platform);
  try {
    Form_Load();
  } catch (const ApplicationEnded&) {
  }
  SetPlatform(nullptr);
}

}  // namespace kelmo
