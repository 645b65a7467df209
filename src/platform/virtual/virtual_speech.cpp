// The virtual system speech: a queue spoken in virtual time, recorded for the tests.
#include "platform/virtual/virtual_speech.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/speech.h"

namespace {

// Plays a speech service on the virtual clock and records each accepted text. All the functions
// share one state whose log doubles as the queue: entries before next are finished, the one at
// next is being spoken, later ones wait. A caller repeats OpenSystemSpeech until the link is open,
// then SystemSay appends texts, and TickSystemSpeech ends them in order and applies an armed loss
// or return.
struct SpeechState {
    bool there = true;
    bool open = false;
    int opens = 0;
    bool lossArmed = false;
    uint32_t lossAt = 0;
    bool returnArmed = false;
    uint32_t returnAt = 0;
    uint32_t msPerChar = 10;
    int rate = 0;
    std::string language = "en";
    bool opening = false;   // a connection being made, ready at openAt
    uint32_t openAt = 0;
    uint32_t openDelay = 0;
    int attempts = 0;
    std::vector<vplat::SpokenText> log;
    size_t next = 0;        // first entry not yet ended
    uint32_t startedAt = 0; // when log[next] began
    bool readerOffered = false;
    bool readerRunning = false;
    bool useReader = false;
};

SpeechState& V() {
    static SpeechState s;
    return s;
}

// Counts bytes, with a floor of 20 ms: at 10 ms each, 2 bytes take 20 and 5 bytes take 50.
uint32_t Length(const vplat::SpokenText& t) {
    return std::max<uint32_t>(20, V().msPerChar * static_cast<uint32_t>(t.text.size()));
}

void CutAll(uint32_t now) {
    SpeechState& s = V();
    for (; s.next < s.log.size(); ++s.next) {
        s.log[s.next].cut = true;
        s.log[s.next].ended = now;
    }
}

}  // namespace

namespace platform {

SpeechLink OpenSystemSpeech(std::string& error) {
    SpeechState& s = V();
    if (s.open) return SpeechLink::Open;
    if (!s.opening) {
        ++s.attempts;
        s.opening = true;
        s.openAt = TickCount() + s.openDelay;
    }
    // The signed difference survives a wrap of the tick counter: 0xFFFFFFFB against an openAt of 5
    // gives -10, still opening. With no delay the first call passes straight through.
    if (static_cast<int32_t>(TickCount() - s.openAt) < 0) return SpeechLink::Opening;
    // Cleared before the outcome is known, so a call after a failure starts and counts a new
    // attempt.
    s.opening = false;
    if (!s.there) {
        error = "no speech service in this test";
        return SpeechLink::Failed;
    }
    ++s.opens;
    s.open = true;
    return SpeechLink::Open;
}

void CloseSystemSpeech() {
    CutAll(TickCount());
    V().open = false;
}

bool SystemSay(const std::string& text) {
    SpeechState& s = V();
    if (!s.open) return false;
    // Must come before the push: only an idle queue starts its clock here, otherwise startedAt
    // belongs to the text being spoken.
    if (s.next == s.log.size()) s.startedAt = TickCount();
    s.log.push_back({TickCount(), text, s.rate, s.language});
    return true;
}

void SystemSilence() { CutAll(TickCount()); }

bool SystemSpeaking() { return V().next < V().log.size(); }

void SetSystemSpeechRate(int rate) { V().rate = std::clamp(rate, -100, 100); }

void SetSystemSpeechLanguage(const std::string& tag) {
    if (!tag.empty()) V().language = tag;
}

bool ScreenReaderVoiceOffered() { return V().readerOffered; }
bool ScreenReaderRunning() { return V().readerRunning; }
void UseScreenReader(bool on) {
    if (on == V().useReader) return;
    if (V().open) CloseSystemSpeech();
    V().useReader = on;
}

}  // namespace platform

namespace vplat {

void SetSystemSpeechThere(bool there) { V().there = there; }
void SetScreenReader(bool offered, bool running) {
    V().readerOffered = offered;
    V().readerRunning = running;
}
bool ScreenReaderInUse() { return V().useReader; }

void LoseSystemSpeechAt(uint32_t at) {
    V().lossArmed = true;
    V().lossAt = at;
}

void ReturnSystemSpeechAt(uint32_t at) {
    V().returnArmed = true;
    V().returnAt = at;
}

void SetSystemSpeechPace(uint32_t msPerChar) { V().msPerChar = msPerChar; }
const std::vector<SpokenText>& SystemSpeechLog() { return V().log; }
bool SystemSpeechOpen() { return V().open; }
int SystemSpeechOpens() { return V().opens; }
int SystemSpeechAttempts() { return V().attempts; }
void SetSystemSpeechOpenDelay(uint32_t ms) { V().openDelay = ms; }

void TickSystemSpeech(uint32_t clock) {
    SpeechState& s = V();
    // Loss is handled before return, so when both fall due in one tick the service is reachable
    // again but the connection stays closed until reopened.
    if (s.lossArmed && static_cast<int32_t>(clock - s.lossAt) >= 0) {
        s.lossArmed = false;
        CutAll(clock);
        s.open = false;
        s.there = false;
    }
    if (s.returnArmed && static_cast<int32_t>(clock - s.returnAt) >= 0) {
        s.returnArmed = false;
        s.there = true;
    }
    while (s.next < s.log.size() && clock - s.startedAt >= Length(s.log[s.next])) {
        s.log[s.next].ended = clock;
        // The next text starts at this tick, so the loop ends at most one text per call.
        s.startedAt = clock;
        ++s.next;
    }
}

void ResetSystemSpeech() { V() = SpeechState{}; }

}  // namespace vplat
