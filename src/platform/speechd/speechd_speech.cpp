// The system speech through speech-dispatcher (libspeechd): one threaded connection whose
// end and cancel notices arrive on the library's own thread and wake the game's pump.
#include <libspeechd.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/platform.h"
#include "platform/speech.h"

namespace {

std::mutex gLock;  // the connection; notices touch only the atomics below
SPDConnection* gConn = nullptr;
int gDefaultRate = 0;  // the connection's rate when opened: the player's own
int gRate = 0;         // asked for, kept across a reconnection
std::string gLanguage = "en";  // the words' language, kept across a reconnection

// Message ids grow; the service speaks them in order, so the end (or cut) of one is the
// end of everything sent before it.
std::atomic<long> gLastSent{0};
std::atomic<long> gLastEnded{0};

void OnEnd(size_t msgId, size_t, SPDNotificationType) {
    long id = static_cast<long>(msgId);
    long seen = gLastEnded.load();
    while (seen < id && !gLastEnded.compare_exchange_weak(seen, id)) {
    }
    platform::WakeFromAudio();
}

// The daemon gone (killed, restarted): the socket reads its end without consuming it.
bool PeerGone() {
    if (!gConn) return true;
    pollfd p{gConn->socket, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void Drop() {
    if (gConn) spd_close(gConn);
    gConn = nullptr;
    gLastEnded.store(gLastSent.load());
}

// 0 is the player's rate; 100 the fastest the synthesiser has, -100 the slowest, and the
// steps between are shares of the way from one to the other.
int ServiceRate(int rate) {
    rate = std::clamp(rate, -100, 100);
    if (rate >= 0) return gDefaultRate + (100 - gDefaultRate) * rate / 100;
    return gDefaultRate + (gDefaultRate + 100) * rate / 100;
}

}  // namespace

namespace platform {

bool OpenSystemSpeech(std::string& error) {
    std::lock_guard<std::mutex> hold(gLock);
    if (gConn && !PeerGone()) return true;
    Drop();
    // Ids start again with every connection.
    gLastSent.store(0);
    gLastEnded.store(0);
    // A daemon that goes away must not take the game with it: a write to its closed
    // socket fails instead of raising SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    char* reason = nullptr;
    // A null address is the desktop's: SPEECHD_ADDRESS when set, else the user's socket;
    // the library starts the daemon when it is not running.
    SPDConnection* c = spd_open2("tavimo", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &reason);
    if (!c) {
        error = reason ? reason : "speech-dispatcher cannot be reached";
        std::free(reason);
        return false;
    }
    std::free(reason);
    c->callback_end = OnEnd;
    c->callback_cancel = OnEnd;
    if (spd_set_notification_on(c, SPD_END) != 0 || spd_set_notification_on(c, SPD_CANCEL) != 0) {
        spd_close(c);
        error = "speech-dispatcher does not report the end of speech";
        return false;
    }
    spd_set_language(c, gLanguage.c_str());
    const int rate = spd_get_voice_rate(c);
    gDefaultRate = rate >= -100 && rate <= 100 ? rate : 0;
    gConn = c;
    if (gRate != 0) spd_set_voice_rate(gConn, ServiceRate(gRate));
    return true;
}

void CloseSystemSpeech() {
    std::lock_guard<std::mutex> hold(gLock);
    if (gConn) spd_cancel(gConn);
    Drop();
}

bool SystemSay(const std::string& text) {
    std::lock_guard<std::mutex> hold(gLock);
    if (!gConn) return false;
    const int id = spd_say(gConn, SPD_MESSAGE, text.c_str());
    if (id <= 0) {
        Drop();
        return false;
    }
    gLastSent.store(id);
    return true;
}

void SystemSilence() {
    std::lock_guard<std::mutex> hold(gLock);
    if (!gConn || gLastEnded.load() >= gLastSent.load()) return;
    if (spd_cancel(gConn) != 0) {
        Drop();
        return;
    }
    // The cut is ours: nothing sent so far is still to come.
    long sent = gLastSent.load();
    long seen = gLastEnded.load();
    while (seen < sent && !gLastEnded.compare_exchange_weak(seen, sent)) {
    }
}

bool SystemSpeaking() {
    if (gLastEnded.load() >= gLastSent.load()) return false;
    std::lock_guard<std::mutex> hold(gLock);
    // No end notice will come from a daemon that went away: the speech is over.
    if (PeerGone()) {
        Drop();
        return false;
    }
    return gLastEnded.load() < gLastSent.load();
}

void SetSystemSpeechRate(int rate) {
    std::lock_guard<std::mutex> hold(gLock);
    gRate = std::clamp(rate, -100, 100);
    if (gConn) spd_set_voice_rate(gConn, ServiceRate(gRate));
}

void SetSystemSpeechLanguage(const std::string& tag) {
    std::lock_guard<std::mutex> hold(gLock);
    gLanguage = tag.empty() ? std::string("en") : tag;
    if (gConn) spd_set_language(gConn, gLanguage.c_str());
}

}  // namespace platform
