// Test control of the virtual system speech: what was handed to it, when, at which rate,
// and whether it was heard to its end or cut. Speech takes virtual time (PumpMessages).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vplat {

struct SpokenText {
    uint32_t time;  // when handed over
    std::string text;
    int rate;
    std::string language;   // the tag asked for when handed over
    bool cut = false;       // silenced before its end
    uint32_t ended = 0;     // when it ended or was cut; 0 while queued or speaking
};

// Whether OpenSystemSpeech finds a service (on after Reset).
void SetSystemSpeechThere(bool there);
// A system whose speech can go to a screen reader (offered), and whether one runs; neither
// after Reset.
void SetScreenReader(bool offered, bool running);
// The route UseScreenReader chose last.
bool ScreenReaderInUse();
// The connection breaks at that time: what is spoken stops, later texts are refused.
void LoseSystemSpeechAt(uint32_t at);
// The service can be reached again from that time (a restarted daemon).
void ReturnSystemSpeechAt(uint32_t at);
// How long a text is spoken: per character, at least one step (virtual ms).
void SetSystemSpeechPace(uint32_t msPerChar);
const std::vector<SpokenText>& SystemSpeechLog();
bool SystemSpeechOpen();
int SystemSpeechOpens();
// Connections tried (made or failed).
int SystemSpeechAttempts();
// A connection takes this long to be made (virtual ms; 0 after Reset): until then it is
// being opened.
void SetSystemSpeechOpenDelay(uint32_t ms);

// Called by the virtual backend.
void TickSystemSpeech(uint32_t clock);
void ResetSystemSpeech();

}  // namespace vplat
