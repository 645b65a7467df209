// A display with no connection of its own to watch (Windows, or no X): the window's end
// reaches the game as a close request.
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

void GuardDisplay(SDL_Window*) {}

bool WindowGone() { return false; }

int DisplayConnectionFd() { return -1; }

}  // namespace platform::sdl
