// Every utterance of the game is one message: an English sentence with its arguments, which
// the system voice says as one text in the language in use, and the recordings that the
// recorded voice plays for it, in order. Effects, music, beeps between words and cells stay
// recorded and placed whatever the voice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

// One part of a message as the recorded voice plays it.
struct RecordedPart {
    enum Kind {
        Sound,     // PlaySoundNP(file, pan, wait)
        Announce,  // Announcement(file)
        PakAnnounce,  // an archive entry, announced
        Number,    // SayNumber(value)
        Spell,     // SpellText(file)
        Beep,      // the first beep, from its start, waited for
    };
    Kind kind = Sound;
    std::string file;
    int32_t value = 0;  // Number: the number; Sound: the pan
    bool wait = true;
    bool unlessCut = false;    // left out when a key cut the part before (SoundInterrupted)
    bool unlessPressed = false;  // the message ends here when a press is waiting
};

struct Message {
    std::string id;      // the English sentence, with %1$s, %2$s ... for the arguments
    std::string context;  // tells apart one English text with two meanings ("" when none)
    std::string plural;  // a counted message's English plural ("" when not counted)
    unsigned long count = 0;
    std::vector<std::string> arguments;  // already in the words of the language in use
    std::vector<RecordedPart> recorded;
    bool wait = true;  // said to its end (a key cuts it) or only started
};

// The sentence of the system voice, in the language in use.
std::string Sentence(const Message& message);
// Says it in the voice in use and keeps it as the last message. SoundInterrupted tells
// whether a key cut it.
void Say(const Message& message);
// Says the last message again ("Nothing said yet" has no message: nothing then).
void SayAgain();
// The message Say kept last (tests).
const Message& LastMessage();
// Keeps a message said some other way (a failure told) as the last one.
void KeepAsLastMessage(const Message& message);
// Forgets the last message (tests; a new game).
void ForgetLastMessage();

// ---- The messages ----
// One recording, played (as PlaySoundNP) at pan, or announced.
Message Recording(const std::string& file, int32_t pan = 0);
Message Announced(const std::string& file);
Message StartedRecording(const std::string& file);  // not waited for
Message AnnouncedPak(const std::string& entry);
// The words of a recording for the system voice, in English (the catalog's msgid).
std::string SystemWordsOf(const std::string& file);

// A number alone (the recorded number words).
Message NumberMessage(int32_t n);
Message HighScoreMessage(int32_t score);
Message VersionMessage(int major, int minor, int revision);
// "Column 3, row 1" (an undo, a hint).
Message LocationMessage(int column, int row);
// The cursor's column and row (the recorded voice beeps between them).
Message CoordinatesMessage(bool basic, int column, int row);
Message RegionMessage(bool basic, int region);
Message ScanMessage(const std::string& unitSound, int number);
Message EmptyCountsMessage(bool basic, int row, int column, int region);
// Minutes and seconds, truncated toward zero (negative past the limit).
Message TimeLeftMessage(int32_t ms);
Message ScoreMessage(int32_t score);
Message FinalScoreMessage(int32_t score);
// A symbol ("1".."9", "A".."G") and how often it is placed; symbolSound its recording.
struct SymbolCount {
    char symbol;
    std::string symbolSound;
    int count;
};
// T on a filled cell (one symbol) or on an empty one (every symbol not yet placed everywhere).
Message SymbolCountsMessage(const std::vector<SymbolCount>& counts, int32_t pan, bool oneSymbol);
// S: the notes of a cell; empty for none.
Message NotesMessage(const std::vector<std::pair<char, std::string>>& notes, int32_t pan);
Message NoteToggledMessage(char symbol, const std::string& symbolSound, bool added, int32_t pan);
// A hint: where, then which technique (its recording).
Message HintMessage(int column, int row, const std::string& techniqueSound, int32_t pan);
// A name spelled letter by letter after the recording that introduces it.
// cutShortens: a key that cut the introduction leaves the name unsaid.
Message SpelledNameMessage(const std::string& introSound, const std::string& name, bool cutShortens);
// A file name spelled alone (a custom puzzle in its menu).
Message SpelledMessage(const std::string& name);
// How the system voice spells text: the synthesiser's own letters, one by one.
std::string SpelledForSpeech(const std::string& text);

}  // namespace common
