// The player's own speech service (speech-dispatcher on Linux, SAPI on Windows): text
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
// -100..100; 0 is the service's own default, which is the player's rate.
void SetSystemSpeechRate(int rate);
// The language to speak, as a tag ("fr", "pt-BR"); kept across reconnections.
void SetSystemSpeechLanguage(const std::string& tag);
}  // namespace platform
