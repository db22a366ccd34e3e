// The page's entry point: runs the application once on the browser backend. The page
// calls it again to start the player anew after it has ended.
#include <emscripten.h>

#include "app/application.h"
#include "app/backends.h"
#include "shell/shell.h"

namespace {

// Where the page keeps the world files it is given, beside a copy of the demo world.
constexpr const char* kWorldFolder = "/worlds";

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kelmo_web_run(const char* worldPath) {
  kelmo::OpenedBackend backend = kelmo::OpenBackend({});
  kelmo::ResetModuleStates();
  kelmo::RunApplication(*backend.platform, {kWorldFolder, worldPath ? worldPath : ""});
}
