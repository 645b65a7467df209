// The player's own speech service (speech-dispatcher on Linux, SAPI or the screen reader on
// Windows): text
// in, spoken in the player's voice at the player's rate. Asynchronous: each end of
// speech, and each cut, wakes a sleeping PumpMessages.
#pragma once
#include <string>
namespace platform {
enum class SpeechLink {
    Open,     // connected
    Opening,  // being connected away from the caller's thread: ask again later
    Failed,   // none can be reached (the reason given); the next ask tries again
};
// Connects to the service, or tells how the connection begun earlier is going. Never keeps
// the caller more than a few tens of milliseconds: a slow service is waited for elsewhere.
SpeechLink OpenSystemSpeech(std::string& error);
void CloseSystemSpeech();
// Queues text behind what is being said; false when the connection is lost.
bool SystemSay(const std::string& text);
// Stops the speech now and drops what is queued.
void SystemSilence();
// True from a SystemSay until the service reports its end (or the cut).
bool SystemSpeaking();
// -100..100; 0 is the service's own default, which is the player's rate. Kept for the
// service's next connection too.
void SetSystemSpeechRate(int rate);

// The language of the words to come, as a speech language tag ("en", "fr", "pt-BR"): the
// service picks a voice of it where it picks voices itself (SAPI; speech-dispatcher takes it
// with each text). "en" until told.
void SetSystemSpeechLanguage(const std::string& tag);

// Where the system has one (Windows), the running screen reader can be the service instead:
// its voice, rate and keys stay the player's. True where it can.
bool ScreenReaderVoiceOffered();
// True while a screen reader runs (Windows' own flag); false where there is no such flag.
bool ScreenReaderRunning();
// Chooses the screen reader (true) or the speech service for the next OpenSystemSpeech;
// the open connection, if any, is closed when the choice changes.
void UseScreenReader(bool on);
}  // namespace platform
