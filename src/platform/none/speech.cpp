// A system with no speech service the game can reach: every attempt says so, and the game
// keeps its own recorded voice.
#include "platform/speech.h"

namespace platform {

SpeechLink OpenSystemSpeech(std::string& error) {
    error = "this build of the game has no system speech";
    return SpeechLink::Failed;
}

void CloseSystemSpeech() {}
bool SystemSay(const std::string&) { return false; }
void SystemSilence() {}
bool SystemSpeaking() { return false; }
void SetSystemSpeechRate(int) {}
void SetSystemSpeechLanguage(const std::string&) {}

bool ScreenReaderVoiceOffered() { return false; }
bool ScreenReaderRunning() { return false; }
void UseScreenReader(bool) {}

}  // namespace platform
