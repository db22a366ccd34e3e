/*
 * Copies the start settings into the shared shell, input and key state, then runs Form_Load on the
 * given platform until it returns or throws ApplicationEnded. A display failure is tried once more
 * if the platform can use a window, and the failure then left in gShell is the result.
 */
#include "app/application.h"

#include <filesystem>

#include "input/input.h"
#include "platform/host.h"
#include "shell/shell.h"

namespace kelmo {

StartFailure RunApplication(Platform& platform, const StartSettings& start) {
  gShell.WorldSearchFolder = start.folder;
  if (start.folder.empty() && start.worldPath.empty()) gShell.WorldSearchFolder = platform.AppFolder();
  if (start.folder.empty() && !start.worldPath.empty()) {
    // A bare file name has no parent path and lists the current folder: "town.zzt" gives ".",
    // while "games/town.zzt" gives "games".
    const std::filesystem::path folder = PathFromUtf8(start.worldPath).parent_path();
    gShell.WorldSearchFolder = folder.empty() ? std::string(".") : Utf8FromPath(folder);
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
  // No full-screen mode: once the start-up has undone what it made, a window is tried.
  if (gShell.Failed == StartFailure::Display && platform.UseWindow()) {
    gShell.Failed = StartFailure::None;
    ShowNote("No full-screen mode could be set: playing in a window");
    try {
      Form_Load();
    } catch (const ApplicationEnded&) {
    }
  }
  SetPlatform(nullptr);
  return gShell.Failed;
}

}  // namespace kelmo
