/*
 * Keeps a table of the backends compiled into this build and returns the first that starts,
 * collecting the errors of those that fail.
 */
#include "app/backends.h"

#ifdef KELMO_WITH_SDL
#include "platform/sdl/sdl_platform.h"
#endif
#if defined(__EMSCRIPTEN__)
#include "platform/web/web_platform.h"
#elif defined(_WIN32)
#include "platform/windows/windows_platform.h"
#else
#include "platform/terminal/terminal_platform.h"
#endif

namespace kelmo {
namespace {

struct Backend {
  bool opensWindow;
  bool drawsInTerminal;
  std::unique_ptr<Platform> (*make)(const BackendRequest& request, std::string& error);
};

// Row order is the preference: SDL, when built in, comes before the platform's own backend. The
// lambdas capture nothing, so they convert to plain function pointers.
constexpr Backend kBackends[] = {
#ifdef KELMO_WITH_SDL
    {true, false, [](const BackendRequest& r, std::string& error) { return MakeSdlPlatform(r.windowed, error); }},
#endif
#if defined(__EMSCRIPTEN__)
    {true, false, [](const BackendRequest&, std::string&) { return MakeWebPlatform(); }},
#elif defined(_WIN32)
    {true, false, [](const BackendRequest& r, std::string& error) { return MakeWindowsPlatform(r.windowed, error); }},
#else
    {false, true, [](const BackendRequest&, std::string& error) { return MakeTerminalPlatform(error); }},
#endif
};

}  // namespace

OpenedBackend OpenBackend(const BackendRequest& request) {
  OpenedBackend opened;
  for (const Backend& backend : kBackends) {
    if (backend.opensWindow && request.terminalOnly) continue;
    std::string error;
    opened.platform = backend.make(request, error);
    if (opened.platform) {
      opened.drawsInTerminal = backend.drawsInTerminal;
      return opened;
    }
    // Errors of earlier rows stay in place when a later row succeeds, so success is told by a
    // non-null platform, not by an empty error.
    opened.error += (opened.error.empty() ? "" : "; ") + error;
  }
  return opened;
}

}  // namespace kelmo
