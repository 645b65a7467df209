// Systems without X: the window's end reaches the game as a close request.
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

void GuardDisplay(SDL_Window*) {}

bool WindowGone() { return false; }

}  // namespace platform::sdl
