// The page's entry point: runs the application once on the browser backend. The page
// calls it again to start the player anew after it has ended.
#include <emscripten.h>

#include <cstdint>

#include "app/application.h"
#include "app/backends.h"
#include "shell/shell.h"

namespace {

// Where the page keeps the world files it is given, beside a copy of the demo world.
constexpr const char* kWorldFolder = "/worlds";

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kelmo_web_run(const char* worldPath) {
  kelmo::OpenedBackend backend = kelmo::OpenBackend({});
  if (!backend.platform) return;
  kelmo::ResetModuleStates();
  kelmo::RunApplication(*backend.platform, {kWorldFolder, worldPath ? worldPath : ""});
}

// The screen on show (the application's state: title, selector, prompts, game), which
// the page's on-screen controls follow; 0 when no screen is running.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_screen() { return kelmo::gShell.AppState; }
