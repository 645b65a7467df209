#include "audio/voice.h"

#include "audio/alerts.h"
#include "audio/words.h"
#include "common/options.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/speech.h"

namespace common {

namespace {

bool g_connected = false;

// A daemon that dies sends no end notice: the waits look again this often.
constexpr uint32_t kLivenessMs = 100;

void Lost(const std::string& why) {
    g_connected = false;
    platform::CloseSystemSpeech();
    // Told in the recorded voice, which speaks from here on; logged once a run, not at every
    // main menu that tries again.
    if (FailureTold(Failure::SystemSpeechMissing)) return;
    ReportFailureOnce(Failure::SystemSpeechMissing,
                      "The system speech is not available (" + why + "); the recorded voice speaks instead.");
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

}  // namespace

int SystemSpeechRate(unsigned speed) {
    // The recordings go 1.4, 1.8 and 2.2 times faster; the system voice goes up to its
    // synthesiser's fastest.
    static const int kRates[] = {0, 40, 70, 100};
    return speed < 4 ? kRates[speed] : 0;
}

void ApplySystemSpeechRate() { platform::SetSystemSpeechRate(SystemSpeechRate(SpeechSpeed)); }

void StartSystemVoice() {
    if (!SystemVoice) {
        if (g_connected) platform::CloseSystemSpeech();
        g_connected = false;
        return;
    }
    platform::UseScreenReader(ScreenReaderVoice);
    ApplySystemSpeechRate();
    std::string error;
    if (platform::OpenSystemSpeech(error)) {
        g_connected = true;
        return;
    }
    Lost(error);
}

bool SystemVoiceOn() { return SystemVoice && g_connected; }

Spoken SpeakText(const std::string& text, bool wait) {
    if (!SystemVoiceOn() || text.empty()) return Spoken::Recorded;
    // Words the player has already typed past are not started at all.
    if (wait && TypeAhead()) return Spoken::Cut;
    if (!platform::SystemSay(text)) {
        Lost("the connection to the speech service was lost");
        return Spoken::Recorded;
    }
    if (!wait) return Spoken::Done;
    return WaitWhileSpeaking() ? Spoken::Cut : Spoken::Done;
}

Spoken SpeakWords(const std::string& sound, bool wait) {
    if (!SystemVoiceOn()) return Spoken::Recorded;
    return SpeakText(WordsOf(sound), wait);
}

Spoken SpeakWordsUntilPress(const std::string& sound, int mark) {
    if (!SystemVoiceOn()) return Spoken::Recorded;
    const std::string words = WordsOf(sound);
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
