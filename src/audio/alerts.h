// Failures the player must know of, told by ear: a distinct alert and a recorded sentence
// in the stereo centre over the lowered music, waited for. The text also goes to stderr and
// to the error log in the per-user data folder. No message box: a player who cannot see
// one would be stranded by it.
#pragma once

#include <string>

#include "audio/sound_device.h"

namespace common {

enum class Failure {
    GameNotSaved,      // "The game could not be saved."
    PuzzleNotStored,   // "The puzzle could not be stored."
    SettingsNotKept,   // "Your settings could not be kept."
    SoundsDamaged,     // "The sound files are damaged: some sounds are missing."
    BookDamaged,       // "The puzzle book is damaged."
    NotASavedGame,     // "This is not a saved game."
    LogNotWritten,     // "The game log could not be written."
    NoWindow,          // "The game window cannot be opened."
    GameKeptOnClose,   // "The game was closed during play; your game was saved."
    PuzzleKeptOnClose, // "The game was closed while you made a puzzle; your puzzle was stored."
    PuzzleDamaged,     // "This custom puzzle is damaged."
    InvalidFile,       // "Invalid file" (a saved game that cannot be resumed)
    SystemSpeechMissing,  // "The system speech is not available."
};

// The loop playing under the game (the theme loop), lowered with the menu loop while a
// failure is told; 0 when none.
extern sound_device::SoundBuffer ActiveLoop;

// Tells the player: text (the details) through platform::ShowMessage (stderr) and into the
// error log, then the alert and the sentence of `what`; keys pressed while it is told end
// it and are not acted on.
void ReportFailure(Failure what, const std::string& text, const std::string& title = "Tavimo");
// The same, spoken at most once a run for this kind (the text is still written every time).
void ReportFailureOnce(Failure what, const std::string& text, const std::string& title = "Tavimo");
// Appends a line to the error log.
void LogError(const std::string& text);
// The error log: DataFolder()/tavimo/errors.log.
std::string ErrorLogPath();
// True once the failure has been told this run (ReportFailureOnce says nothing more of it).
bool FailureTold(Failure what);
// Forget which failures were told (tests).
void ResetFailures();

}  // namespace common
