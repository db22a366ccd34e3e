/*
 * Gets the window's native handles from SDL and returns the X11 socket; SDL_VERSION must fill
 * info.version before the query, which depends on it.
 */
#include "platform/sdl/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kelmo {

int DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace kelmo
