// The page's entry points: runs the application once on the browser backend (the page
// calls it again to start the player anew after it has ended), and checks a file with
// the player's own loader before the page keeps it.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/web/web_platform.h"
#include "shell/shell.h"
#include "world/loader.h"
#include "world/world.h"

namespace {

// Where the page keeps the world files it is given, beside a copy of the demo world.
constexpr const char* kWorldFolder = "/worlds";

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kelmo_web_run(const char* worldPath) {
  std::unique_ptr<kelmo::Platform> platform = kelmo::MakeWebPlatform();
  kelmo::ResetModuleStates();
  kelmo::gShell.WorldSearchFolder = kWorldFolder;
  kelmo::gShell.StartWorldPath = worldPath ? worldPath : "";
  kelmo::SetPlatform(platform.get());
  try {
    kelmo::Form_Load();
  } catch (const kelmo::ApplicationEnded&) {
  }
  kelmo::SetPlatform(nullptr);
}

// The loader's result code for the `size` bytes at `data`. The player may be waiting in a
// screen meanwhile: its world is set aside during the check and put back unchanged.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t kelmo_web_check_world(const uint8_t* data, int32_t size) {
  if (data == nullptr || size < 0) return kelmo::kLoadReadFailed;
  kelmo::World playing = std::move(kelmo::gWorld);
  kelmo::gWorld = kelmo::World{};
  const int16_t code = kelmo::LoadWorldBytes(data, static_cast<size_t>(size));
  kelmo::gWorld = std::move(playing);
  return code;
}

