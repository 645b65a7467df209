/*
 * Reports a failure in two stages: the details are written to the message output and the error
 * log, then an alert and a sentence are played while the caller waits. Both loops are lowered for
 * the spoken stage and get their volumes back afterwards. One key mark, taken before the alert,
 * governs the whole telling, so a single press ends both sounds. A flag for each kind of failure
 * records that it was told, which lets repeated reports be written without being spoken again.
 */
#include "audio/alerts.h"
#include "audio/message.h"

#include "common/line_end.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "audio/playback.h"
#include "audio/voice.h"
#include "input/keyboard.h"
#include "platform/last_files.h"
#include "platform/platform.h"

namespace common {

SoundBuffer ActiveLoop = 0;

namespace {

// Relies on SystemSpeechMissing being the last enumerator (12, so 13 kinds). A kind added after it
// would index past the end of g_told.
constexpr int kFailureKinds = static_cast<int>(Failure::SystemSpeechMissing) + 1;
bool g_told[kFailureKinds] = {};

const char* SentenceFile(Failure what) {
    switch (what) {
        case Failure::GameNotSaved: return "system\\alerts\\notsaved.wav";
        case Failure::PuzzleNotStored: return "system\\alerts\\notstored.wav";
        case Failure::SettingsNotKept: return "system\\alerts\\settings.wav";
        case Failure::SoundsDamaged: return "system\\alerts\\sounds.wav";
        case Failure::BookDamaged: return "system\\alerts\\book.wav";
        case Failure::NotASavedGame: return "system\\alerts\\notsavedgame.wav";
        case Failure::LogNotWritten: return "system\\alerts\\log.wav";
        case Failure::NoWindow: return "system\\alerts\\window.wav";
        case Failure::GameKeptOnClose: return "system\\alerts\\keptonclose.wav";
        case Failure::SystemSpeechMissing: return "system\\alerts\\nospeech.wav";
        case Failure::PuzzleKeptOnClose: return "system\\alerts\\puzzleonclose.wav";
        case Failure::PuzzleDamaged: return "system\\alerts\\puzzledamaged.wav";
        case Failure::InvalidFile: return "sounds\\invfile.wav";
    }
    return "";
}

// Begins the line in the error log; the player hears SentenceFile's recording or its words
// instead.
const char* Summary(Failure what) {
    switch (what) {
        case Failure::GameNotSaved: return "The game could not be saved";
        case Failure::PuzzleNotStored: return "The puzzle could not be stored";
        case Failure::SettingsNotKept: return "Your settings could not be kept";
        case Failure::SoundsDamaged: return "The sound files are damaged: some sounds are missing";
        case Failure::BookDamaged: return "The puzzle book is damaged";
        case Failure::NotASavedGame: return "This is not a saved game";
        case Failure::LogNotWritten: return "The game log could not be written";
        case Failure::NoWindow: return "The game window cannot be opened";
        case Failure::GameKeptOnClose: return "The game was closed during play; it was saved";
        case Failure::SystemSpeechMissing: return "The system speech is not available";
        case Failure::PuzzleKeptOnClose: return "The game was closed while a puzzle was made; the puzzle was stored";
        case Failure::PuzzleDamaged: return "This custom puzzle is damaged";
        case Failure::InvalidFile: return "Invalid file";
    }
    return "";
}

// Plays one loose file in the centre until it ends or a key made after mark; false when
// the file cannot be played (the failure is then in the log only).
bool PlayUntilKey(const std::string& file, int mark) {
    // Lets SayAgain repeat it. The sentence, when reached, replaces the alert as the last message.
    KeepAsLastMessage(Announced(file));
    // Spoken::Recorded means the recording has to be played; with any other result the system
    // voice has dealt with the words, finished or cut.
    if (SpeakWordsUntilPress(file, mark) != Spoken::Recorded) return true;
    SoundBuffer sound = 0;
    sound_device::Error err;
    if (!CreateProgramSound(sound, file, err)) return false;
    sound_device::SetVolume(sound, sound_device::kVolumeFull);
    sound_device::SetPan(sound, 0);
    sound_device::Play(sound, false);
    while (sound_device::GetStatus(sound) != 0 && !PressSince(mark)) platform::PumpMessages();
    // Reached when the sound has ended and also when a key cut it short, so it may still be
    // playing here.
    sound_device::Stop(sound);
    sound_device::Release(sound);
    return true;
}

// The music goes down 20 dB while the player listens, and back afterwards.
struct Lowered {
    SoundBuffer loop;
    int32_t volume;
};

Lowered Lower(SoundBuffer loop) {
    // A loop that is absent or not playing gives handle 0, which Restore ignores.
    if (loop <= 0 || sound_device::GetStatus(loop) == 0) return {0, 0};
    const Lowered was{loop, sound_device::GetVolume(loop)};
    // Volumes count hundredths of a decibel: -500 becomes -2500, but never less than
    // kVolumeSilent.
    sound_device::SetVolume(loop, std::max<int32_t>(was.volume - 2000, sound_device::kVolumeSilent));
    return was;
}

void Restore(const Lowered& l) {
    if (l.loop > 0) sound_device::SetVolume(l.loop, l.volume);
}

bool g_logFailed = false;

}  // namespace

std::string ErrorLogPath() { return platform::DataFolder() + "/tavimo/errors.log"; }

void LogError(const std::string& text) {
    // The append is tried on every call, even after a failure, so logging resumes once the file
    // can be written; only the stderr line is limited to once.
    if (!platform::AppendLogLine(ErrorLogPath(), platform::Now(), text) && !g_logFailed) {
        g_logFailed = true;  // said on stderr once; the spoken failure still reaches the player
        std::fprintf(stderr, "tavimo: the error log %s cannot be written\n", ErrorLogPath().c_str());
    }
}

namespace {

void Write(Failure what, const std::string& text, const std::string& title) {
    platform::ShowMessage(text, title);
    LogError(std::string(Summary(what)) + ": " + text);
}

void Tell(Failure what) {
    // Set before anything plays, so the failure counts as told even if a key cuts the alert or a
    // file cannot be played.
    g_told[static_cast<int>(what)] = true;
    // Keys pressed from here on are meant for the message: they end it and go nowhere else.
    // A player already typing ahead did not press them for it: they end it and go on.
    const bool typingAhead = TypeAhead();
    const int mark = KeyMark();
    const Lowered menu = Lower(MenuLoop);
    const Lowered game = Lower(ActiveLoop);
    // The result is not used: if the alert cannot be played, the sentence still follows.
    PlayUntilKey("system\\alerts\\alert.wav", mark);
    if (!PressSince(mark)) PlayUntilKey(SentenceFile(what), mark);
    // Undone in reverse order. If both handles were the same loop at -500, the first Lower would
    // save -500 and the second -2500, so the menu's value must be put back last.
    Restore(game);
    Restore(menu);
    if (!typingAhead) DropPressesSince(mark);
}

}  // namespace

void ReportFailure(Failure what, const std::string& text, const std::string& title) {
    Write(what, text, title);
    Tell(what);
}

// Shares its flags with ReportFailure: a kind already told there is only written here.
void ReportFailureOnce(Failure what, const std::string& text, const std::string& title) {
    Write(what, text, title);
    if (!g_told[static_cast<int>(what)]) Tell(what);
}

bool FailureTold(Failure what) { return g_told[static_cast<int>(what)]; }

// Also lets the stderr line about an unwritable log appear again.
void ResetFailures() {
    for (bool& t : g_told) t = false;
    g_logFailed = false;
}

}  // namespace common
