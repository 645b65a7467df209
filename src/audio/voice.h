// The option "Voice": the words the game says go either to the recordings or, as text, to
// the player's own system speech (platform/speech.h). Effects, music and cells always
// play recorded. Without a reachable service the recordings speak and the player is told
// once; the service is tried again at the next main menu.
#pragma once

#include <cstdint>
#include <string>

namespace common {

enum class Spoken {
    Recorded,  // not taken by the system speech: the caller plays the recording
    Done,      // said (and, when waited for, heard to its end)
    Cut,       // a press other than F12 cut it; the press stays for the loop that acts on it
};

// Connects when the option asks for the system speech (or drops the connection when it
// does not), at the rate of the speech speed option. Quick when already connected.
void StartSystemVoice();
// The speech speed option changed: the system voice follows it.
void ApplySystemSpeechRate();
// The words go to the system speech now.
bool SystemVoiceOn();
// A connection still being made is waited for up to ms, or until a key, so that the game's
// name and its menu come in one voice; a service that takes longer joins later.
void AwaitSystemVoice(uint32_t ms);
// The service's rate for a speech speed step: 0 (the player's own rate) for normal.
int SystemSpeechRate(unsigned speed);

// The words of `sound` through the system speech when that is the voice; waited for like
// a recording (F12 skips, any other press cuts and stays waiting).
Spoken SpeakWords(const std::string& sound, bool wait);
// Text made of several recordings' words (a number), the same way.
Spoken SpeakText(const std::string& text, bool wait);
// The system voice says the game's name once a connection: the main menu coming back does
// not repeat it.
bool SystemVoiceGreeted();
void MarkSystemVoiceGreeted();
// F12 during words the system voice says unwaited (the game's name over the opening pause):
// they stop, and only they; the next message is heard.
void SkipStartedSpeech();
// Said until its end or a press made after mark (the spoken failures).
Spoken SpeakWordsUntilPress(const std::string& sound, int mark);

}  // namespace common
