#include "audio/voice.h"

#include <algorithm>

#include "audio/alerts.h"
#include "audio/words.h"
#include "common/catalog.h"
#include "common/options.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/speech.h"

namespace common {

namespace {

enum class Link { Off, Opening, On, Down };
Link g_link = Link::Off;
// A failure was told and no connection was made since: a service that stays away is told
// once, but every loss of a working one is told again.
bool g_failureTold = false;
// The system voice has named the game on this connection.
bool g_greeted = false;

// A daemon that dies sends no end notice: the waits look again this often.
constexpr uint32_t kLivenessMs = 100;

void Lost(const std::string& why) {
    g_link = Link::Down;
    g_greeted = false;
    platform::CloseSystemSpeech();
    const std::string text = "The system speech is not available (" + why + "); the recorded voice speaks instead.";
    // A service that stays away is told and logged once, not at every main menu that tries
    // again; every loss of a working one is news.
    if (g_failureTold) return;
    g_failureTold = true;
    if (SystemVoiceByDefault) {
        // Only tried, never chosen nor heard: the recordings speak, as they would have.
        SystemVoice = false;
        LogError(text);
        return;
    }
    // Told in the recorded voice, which speaks from here on.
    ReportFailure(Failure::SystemSpeechMissing, text);
}

void Follow(platform::SpeechLink link, const std::string& error) {
    switch (link) {
        case platform::SpeechLink::Open:
            if (g_link != Link::On) g_greeted = false;  // a new connection names the game again
            g_link = Link::On;
            g_failureTold = false;
            SystemVoiceByDefault = false;  // heard from now on: a loss is told
            break;
        case platform::SpeechLink::Opening:
            g_link = Link::Opening;
            break;
        case platform::SpeechLink::Failed:
            Lost(error);
            break;
    }
}

// A connection being made away from the game's thread is taken up once it is made.
void Settle() {
    if (g_link != Link::Opening || !SystemVoice) return;
    std::string error;
    Follow(platform::OpenSystemSpeech(error), error);
}

// True when a press other than F12 cut the speech.
bool WaitWhileSpeaking() {
    for (;;) {
        if (!platform::SystemSpeaking()) return false;
        if (TakePress(keys::F12)) {
            platform::SystemSilence();
            return false;
        }
        if (TypeAhead()) {
            platform::SystemSilence();
            return true;
        }
        platform::WakeBy(platform::TickCount() + kLivenessMs);
        platform::PumpMessages();
    }
}

// The words of a recording, in the language in use.
std::string SentenceOf(const std::string& sound) {
    const std::string words = SpokenWords(sound);
    return words.empty() ? words : Translate(words.c_str());
}

}  // namespace

int SystemSpeechRate(unsigned speed) {
    // The recordings go 1.4, 1.8 and 2.2 times faster; the system voice goes up to its
    // synthesiser's fastest.
    static const int kRates[] = {0, 40, 70, 100};
    return speed < 4 ? kRates[speed] : 0;
}

void ApplySystemSpeechRate() { platform::SetSystemSpeechRate(SystemSpeechRate(SpeechSpeed)); }

void StartSystemVoice() {
    platform::SetSystemSpeechLanguage(SpeechLanguageTag(LanguageInUse()));
    if (!SystemVoice) {
        if (g_link == Link::On) platform::CloseSystemSpeech();
        g_link = Link::Off;
        g_greeted = false;
        g_failureTold = false;  // chosen again later, a failure is news again
        return;
    }
    platform::UseScreenReader(ScreenReaderVoice);
    ApplySystemSpeechRate();
    std::string error;
    Follow(platform::OpenSystemSpeech(error), error);
}

bool SystemVoiceOn() {
    Settle();
    return SystemVoice && g_link == Link::On;
}

void AwaitSystemVoice(uint32_t ms) {
    const uint32_t until = platform::TickCount() + ms;
    for (;;) {
        const int32_t left = static_cast<int32_t>(until - platform::TickCount());
        if (!SystemVoice || g_link != Link::Opening || TypeAhead() || left <= 0) return;
        // The connecting thread wakes the pump when it is done.
        platform::WakeBy(platform::TickCount() + std::min<uint32_t>(static_cast<uint32_t>(left), kLivenessMs));
        platform::PumpMessages();
        Settle();
    }
}

bool SystemVoiceGreeted() { return g_greeted; }

void SkipStartedSpeech() {
    if (SystemVoiceOn() && platform::SystemSpeaking() && TakePress(keys::F12)) platform::SystemSilence();
}

void MarkSystemVoiceGreeted() { g_greeted = SystemVoiceOn(); }

Spoken SpeakText(const std::string& text, bool wait) {
    if (!SystemVoiceOn() || text.empty()) return Spoken::Recorded;
    // Words the player has already typed past are not started at all.
    if (wait && TypeAhead()) return Spoken::Cut;
    // Words only started (the game's name) are heard out first, so that F12 skips them
    // alone rather than them and these.
    if (wait && platform::SystemSpeaking() && WaitWhileSpeaking()) return Spoken::Cut;
    if (!platform::SystemSay(text)) {
        Lost("the connection to the speech service was lost");
        return Spoken::Recorded;
    }
    if (!wait) return Spoken::Done;
    return WaitWhileSpeaking() ? Spoken::Cut : Spoken::Done;
}

Spoken SpeakWords(const std::string& sound, bool wait) {
    if (!SystemVoiceOn()) return Spoken::Recorded;
    return SpeakText(SentenceOf(sound), wait);
}

Spoken SpeakWordsUntilPress(const std::string& sound, int mark) {
    if (!SystemVoiceOn()) return Spoken::Recorded;
    const std::string words = SentenceOf(sound);
    if (words.empty()) return Spoken::Recorded;
    if (!platform::SystemSay(words)) {
        Lost("the connection to the speech service was lost");
        return Spoken::Recorded;
    }
    while (platform::SystemSpeaking() && !PressSince(mark)) {
        platform::WakeBy(platform::TickCount() + kLivenessMs);
        platform::PumpMessages();
    }
    const bool cut = platform::SystemSpeaking();
    platform::SystemSilence();
    return cut ? Spoken::Cut : Spoken::Done;
}

}  // namespace common
