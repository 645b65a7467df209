// The POSIX side of the main window's pump: the wake pipe written by the audio thread and
// by SIGTERM and SIGINT, and the wait on it, on the X server's connection and on the
// requests of later copies.
#include <SDL.h>
#include <SDL_syswm.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

int gDisplayFd = -1;  // the X server connection, when the window lives on one
int gWakePipe[2] = {-1, -1};  // written by the audio thread when a sound ends

void OpenWakePipe() {
    if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) gWakePipe[0] = gWakePipe[1] = -1;
}

struct sigaction gPreviousTerm {}, gPreviousInt {};
volatile sig_atomic_t gHangUp = 0;  // the terminal went away: a close request of ours

void WakeOnSignal(int sig, siginfo_t* info, void* context) {
    const struct sigaction& previous = sig == SIGTERM ? gPreviousTerm : gPreviousInt;
    if (sig == SIGHUP) {
        // SDL knows nothing of a hang-up; closing the terminal must not lose the game.
        gHangUp = 1;
    } else if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(sig);
    } else if (previous.sa_handler == SIG_DFL) {
        // Nobody else listens: end as the signal would have.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    if (gWakePipe[1] >= 0) {
        const char one = 1;
        [[maybe_unused]] const ssize_t n = write(gWakePipe[1], &one, 1);
    }
}

void DrainWakes() {
    if (gWakePipe[0] < 0) return;
    char sink[64];
    while (read(gWakePipe[0], sink, sizeof sink) > 0) {
    }
}

}  // namespace

namespace platform::sdl {

void PostWake() {
    // A full pipe already holds a wake-up; nothing else to do, and never block the caller.
    if (gWakePipe[1] >= 0) {
        const char one = 1;
        [[maybe_unused]] const ssize_t n = write(gWakePipe[1], &one, 1);
    }
}

void PrepareWakes() {
    OpenWakePipe();
    // SDL turns SIGTERM and SIGINT into a quit request at its next pump; a sleeping pump
    // is woken for it at once rather than at its next deadline. SIGHUP (the terminal
    // closed) is made one here, unless the game was started to ignore it (nohup).
    static bool chained = false;
    if (chained) return;
    chained = true;
    for (int sig : {SIGTERM, SIGINT}) {
        struct sigaction ours {};
        ours.sa_sigaction = WakeOnSignal;
        ours.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&ours.sa_mask);
        sigaction(sig, &ours, sig == SIGTERM ? &gPreviousTerm : &gPreviousInt);
    }
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) {
        hangUp = {};
        hangUp.sa_sigaction = WakeOnSignal;
        hangUp.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&hangUp.sa_mask);
        sigaction(SIGHUP, &hangUp, nullptr);
    }
}

bool TakeHangUp() {
    if (!gHangUp) return false;
    gHangUp = 0;
    return true;
}

void WatchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        gDisplayFd = ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
}

bool WaitForWork(int timeout) {
    pollfd fds[3];
    nfds_t count = 0;
    if (gDisplayFd >= 0) fds[count++] = {gDisplayFd, POLLIN, 0};
    if (RaiseRequestFd() >= 0) fds[count++] = {RaiseRequestFd(), POLLIN, 0};
    if (gWakePipe[0] >= 0) fds[count++] = {gWakePipe[0], POLLIN, 0};
    if (poll(fds, count, timeout) > 0) {
        DrainWakes();
        return true;
    }
    return false;
}

}  // namespace platform::sdl
