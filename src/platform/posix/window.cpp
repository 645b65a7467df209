// The POSIX side of the main window's pump: the wake pipe written by the audio thread and
// by the end signals, and the wait on it, on the display's connection and on the
// requests of later copies.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/end_signals.h"
#include "platform/sdl/sdl_backend.h"

namespace {

int gWakePipe[2] = {-1, -1};  // written by the audio thread when a sound ends

void OpenWakePipe() {
    if (gWakePipe[0] < 0 && pipe2(gWakePipe, O_NONBLOCK | O_CLOEXEC) != 0) gWakePipe[0] = gWakePipe[1] = -1;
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
    // SDL was told to leave these signals alone (SDL_HINT_NO_SIGNAL_HANDLERS): ours only
    // note the request and wake the pump, which keeps the game and ends the program.
    static bool caught = false;
    if (caught) return;
    caught = true;
    posix::CatchEndSignals(gWakePipe[1]);
}

bool TakeEndSignal() { return posix::TakeEndSignal(); }

// The display's connection, if any, is the guard's (GuardDisplay ran before).
void WatchWindow(SDL_Window*) {}

bool WaitForWork(int timeout) {
    pollfd fds[3];
    nfds_t count = 0;
    if (DisplayConnectionFd() >= 0) fds[count++] = {DisplayConnectionFd(), POLLIN, 0};
    if (RaiseRequestFd() >= 0) fds[count++] = {RaiseRequestFd(), POLLIN, 0};
    if (gWakePipe[0] >= 0) fds[count++] = {gWakePipe[0], POLLIN, 0};
    if (poll(fds, count, timeout) > 0) {
        DrainWakes();
        return true;
    }
    return false;
}

}  // namespace platform::sdl
