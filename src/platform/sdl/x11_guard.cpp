// The X display watched: Xlib's own answer to a lost connection is exit(), whose clean-up
// then destroys the window on the dead connection and waits there for ever. Here the
// connection lost, the window destroyed by another client (DestroyNotify) and a BadWindow
// on it all end the program through EndWithoutDisplay, which keeps the game in play first.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl/sdl_backend.h"

namespace {

Window gWatched = 0;
XErrorHandler gPreviousErrors = nullptr;

// Must not return: Xlib would exit() on return.
int OnConnectionLost(Display*) { platform::sdl::EndWithoutDisplay("the connection to the X display was lost"); }

int OnError(Display* display, XErrorEvent* e) {
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && gWatched != 0 && e->resourceid == gWatched)
        platform::sdl::EndWithoutDisplay("the game window was destroyed by another program");
    // Anything else is SDL's to handle, as before.
    return gPreviousErrors ? gPreviousErrors(display, e) : 0;
}

int OnEvent(void*, SDL_Event* e) {
    if (e->type == SDL_SYSWMEVENT && e->syswm.msg && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = e->syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == gWatched)
            platform::sdl::EndWithoutDisplay("the game window was destroyed by another program");
    }
    return 1;
}

}  // namespace

namespace platform::sdl {

void GuardDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gWatched = info.info.x11.window;
    XSetIOErrorHandler(OnConnectionLost);
    // SDL's own handler stays behind ours for every other error.
    XErrorHandler previous = XSetErrorHandler(OnError);
    if (previous != OnError) gPreviousErrors = previous;
    // X events reach the watch as SDL_SYSWMEVENT; the queue ignores them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(OnEvent, nullptr);
}

}  // namespace platform::sdl
