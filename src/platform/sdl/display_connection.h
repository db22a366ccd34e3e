// The socket of the display server a window talks over, for waiting on input without SDL.
#pragma once

struct SDL_Window;

namespace kelmo {

// The X connection's file descriptor, or -1 when the window is not on X11. Kept apart
// because the X headers define names (None, KeyPress) that clash with the engine's.
int DisplayConnection(SDL_Window* window);

}  // namespace kelmo
