// The system speech through speech-dispatcher (libspeechd): one threaded connection whose
// end and cancel notices arrive on the library's own thread and wake the game's pump. The
// connection is made on a thread of its own: a daemon being started, or a socket nobody
// answers, must not hold the game.
#include <libspeechd.h>
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/speech.h"

namespace {

std::mutex gLock;  // the connection; notices touch only the atomics below
SPDConnection* gConn = nullptr;
int gDefaultRate = 0;  // the connection's rate when opened: the player's own
int gRate = 0;         // asked for, kept across a reconnection
std::string gLanguage = "en";

// Message ids grow; the service speaks them in order, so the end (or cut) of one is the
// end of everything sent before it.
std::atomic<long> gLastSent{0};
std::atomic<long> gLastEnded{0};

// How long the caller waits for a new connection before it goes on without one: a running
// daemon answers well within it.
constexpr auto kOpenWait = std::chrono::milliseconds(40);

// One connection being made, shared by the thread that makes it and the game.
struct Attempt {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    SPDConnection* conn = nullptr;
    int defaultRate = 0;
    std::string language;  // asked of the daemon while connecting
    std::string error;
};
std::shared_ptr<Attempt> gAttempt;  // under gLock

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

// The message as SSIP data: one line (a sentence has no line breaks worth keeping), a
// leading dot doubled so that it cannot end the data.
std::string DataLine(const std::string& text) {
    std::string line = text.rfind('.', 0) == 0 ? "." + text : text;
    for (char& ch : line)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return line;
}

// SPEAK, the text, its end: the message id the daemon gave it, or 0. The priority was set
// when connecting.
int Speak(const std::string& text) {
    if (spd_execute_command(gConn, "SPEAK") != 0) return 0;
    const std::string data = DataLine(text);
    spd_send_data(gConn, data.c_str(), SPD_NO_REPLY);
    char* reply = nullptr;
    if (spd_execute_command_with_reply(gConn, "\r\n.", &reply) != 0 || !reply) {
        std::free(reply);
        return 0;
    }
    // "225-ID\r\n225 OK MESSAGE QUEUED"
    const char* idText = std::strstr(reply, "225-");
    const int id = idText ? std::atoi(idText + 4) : 0;
    std::free(reply);
    return id;
}

// On the connecting thread: everything that waits on the daemon's replies.
void Connect(std::shared_ptr<Attempt> a) {
    char* reason = nullptr;
    // A null address is the desktop's: SPEECHD_ADDRESS when set, else the user's socket;
    // the library starts the daemon when it is not running.
    SPDConnection* c = spd_open2("tavimo", "main", nullptr, SPD_MODE_THREADED, nullptr, 1, &reason);
    std::string error;
    int defaultRate = 0;
    if (!c) {
        error = reason ? reason : "speech-dispatcher cannot be reached";
    } else {
        c->callback_end = OnEnd;
        c->callback_cancel = OnEnd;
        if (spd_set_notification_on(c, SPD_END) != 0 || spd_set_notification_on(c, SPD_CANCEL) != 0) {
            spd_close(c);
            c = nullptr;
            error = "speech-dispatcher does not report the end of speech";
        } else {
            // Set once here, not before every text as spd_say does: one round trip less
            // between a key and its words.
            spd_execute_command(c, "SET SELF PRIORITY MESSAGE");
            spd_set_language(c, a->language.c_str());
            const int rate = spd_get_voice_rate(c);
            defaultRate = rate >= -100 && rate <= 100 ? rate : 0;
        }
    }
    std::free(reason);
    {
        std::lock_guard<std::mutex> hold(a->lock);
        a->conn = c;
        a->defaultRate = defaultRate;
        a->error = error;
        a->finished = true;
    }
    a->done.notify_all();
    platform::WakeFromAudio();
}

}  // namespace

namespace platform {

SpeechLink OpenSystemSpeech(std::string& error) {
    std::unique_lock<std::mutex> hold(gLock);
    if (gConn && !PeerGone()) return SpeechLink::Open;
    Drop();
    std::shared_ptr<Attempt> a = gAttempt;
    if (!a) {
        // A daemon that goes away must not take the game with it: a write to its closed
        // socket fails instead of raising SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        a = gAttempt = std::make_shared<Attempt>();
        a->language = gLanguage;
        std::thread(Connect, a).detach();
        std::unique_lock<std::mutex> wait(a->lock);
        a->done.wait_for(wait, kOpenWait, [&] { return a->finished; });
    }
    std::unique_lock<std::mutex> result(a->lock);
    if (!a->finished) return SpeechLink::Opening;
    gAttempt.reset();
    if (!a->conn) {
        error = a->error;
        return SpeechLink::Failed;
    }
    // Ids start again with every connection.
    gLastSent.store(0);
    gLastEnded.store(0);
    gConn = a->conn;
    gDefaultRate = a->defaultRate;
    if (a->language != gLanguage) spd_set_language(gConn, gLanguage.c_str());
    if (gRate != 0) spd_set_voice_rate(gConn, ServiceRate(gRate));
    return SpeechLink::Open;
}

void CloseSystemSpeech() {
    std::lock_guard<std::mutex> hold(gLock);
    if (gConn) spd_cancel(gConn);
    Drop();
}

bool SystemSay(const std::string& text) {
    std::lock_guard<std::mutex> hold(gLock);
    if (!gConn) return false;
    const int id = Speak(text);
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
    if (tag.empty() || tag == gLanguage) return;
    gLanguage = tag;
    if (gConn) spd_set_language(gConn, gLanguage.c_str());
}

}  // namespace platform
