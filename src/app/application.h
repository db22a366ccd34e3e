// Runs the application on a platform: the one start that every entry point shares.
#pragma once
#include <string>

#include "input/input.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace kelmo {

struct StartSettings {
  std::string folder;     // the folder the file selector lists; empty: the world's, else the program's
  std::string worldPath;  // loaded before the title screen first shows, when given
  bool haveSeed = false;  // the seed, instead of the time of day's
  double seed = 0;
  int startBoard = -1;    // a game started at once on this board (from 0), the player at
  int startX = 0;         // (startX, startY) when startX > 0
  int startY = 0;
  InputRules input{TapRule::Kept, true};
  KeyMapping keys = KeyMapping::Letter;
};

// Runs the application on `platform` until it ends; a start-up that finds no full-screen
// mode starts again in the backend's window when it has one. Returns why the application
// could not start, or StartFailure::None.
StartFailure RunApplication(Platform& platform, const StartSettings& start);

}  // namespace kelmo
