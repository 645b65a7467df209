// The X display watched. The window destroyed by another client (DestroyNotify, or a
// BadWindow on it) is only noted here: the pump ends the program, with the game kept in
// its own order. The connection lost is another matter: Xlib exits as soon as its handler
// returns, and its exit() clean-up would wait for ever on the dead connection, so the handler
// ends the program itself, writing only the last files the game keeps current.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <csignal>

#include "platform/sdl/sdl_backend.h"

namespace {

int gConnectionFd = -1;
Window gWatched = 0;
XErrorHandler gPreviousErrors = nullptr;
volatile sig_atomic_t gGone = 0;

void NoteGone() {
    gGone = 1;
    platform::sdl::PostWake();
}

// Must not return: Xlib would exit() on return.
int OnConnectionLost(Display*) { platform::sdl::EndWithLastFiles("the connection to the X display was lost"); }

int OnError(Display* display, XErrorEvent* e) {
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && gWatched != 0 && e->resourceid == gWatched) {
        NoteGone();
        return 0;
    }
    // Anything else is SDL's to handle, as before.
    return gPreviousErrors ? gPreviousErrors(display, e) : 0;
}

// SDL passes X events on only as SDL_SYSWMEVENT; they are looked at here and dropped, so
// that none of them reaches the queue.
int FilterEvent(void*, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT) return 1;
    if (e->syswm.msg && e->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = e->syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == gWatched) NoteGone();
    }
    return 0;
}

}  // namespace

namespace platform::sdl {

bool WindowGone() { return gGone != 0; }

int DisplayConnectionFd() { return gConnectionFd; }

void GuardDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gWatched = info.info.x11.window;
    gConnectionFd = ConnectionNumber(info.info.x11.display);
    XSetIOErrorHandler(OnConnectionLost);
    // SDL's own handler stays behind ours for every other error.
    XErrorHandler previous = XSetErrorHandler(OnError);
    if (previous != OnError) gPreviousErrors = previous;
    // DestroyNotify reaches SDL only as an SDL_SYSWMEVENT.
    SDL_SetEventFilter(FilterEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

}  // namespace platform::sdl
