// The end signals' handler: a flag and a byte down the wake pipe, nothing else, so that it
// may arrive anywhere, between a failed call and the check of its errno too.
#include "platform/posix/end_signals.h"

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t gEndAsked = 0;
volatile sig_atomic_t gWakeFd = -1;

void RecordEnd(int) {
    const int saved = errno;
    gEndAsked = 1;
    if (gWakeFd >= 0) {
        const char one = 1;
        [[maybe_unused]] const ssize_t n = write(gWakeFd, &one, 1);
    }
    errno = saved;
}

}  // namespace

namespace platform::posix {

void CatchEndSignals(int wakeFd) {
    gWakeFd = wakeFd;
    for (int sig : kSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction ours {};
        ours.sa_handler = RecordEnd;
        ours.sa_flags = SA_RESTART;
        sigemptyset(&ours.sa_mask);
        sigaction(sig, &ours, nullptr);
    }
}

bool TakeEndSignal() {
    if (!gEndAsked) return false;
    gEndAsked = 0;
    return true;
}

void ReleaseEndSignals() {
    for (int sig : kSignals) {
        struct sigaction current {};
        if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == RecordEnd) signal(sig, SIG_DFL);
    }
    gWakeFd = -1;
    gEndAsked = 0;
}

}  // namespace platform::posix
