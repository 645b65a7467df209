// The five choices kept in the per-user store and the options of the options menu: read by
// every subsystem, loaded and kept by store/settings.h.
#pragma once

#include <cstdint>
#include <string>

namespace common {

extern int32_t HighScore;        // "PHS"
extern bool AdvancedMode;        // "PADV"
extern uint8_t DifficultyLevel;  // "PDIFL", 0..6
extern uint8_t GameMode;         // "PMOD", one of the kinds below
// The kinds of game, by the numbers the store and the saved game hold.
constexpr uint8_t kModeUntimed = 0, kModeTimed = 1, kModeCustom = 2, kModeMaking = 99;
extern std::string CurrentTheme; // "PTP", a ThemeList entry
extern bool HighContrast;        // "PCONTRAST", 0 or 1; absent reads 0. Shown at once.
extern uint8_t SpeechSpeed;      // "PSPEED", 0..3 (see audio/speech_speed.h); absent reads 0
// Placing a symbol takes it out of the notes of its row, column and region ("PNOTES"; on
// when absent).
extern bool RemoveNotesOnPlacing;
// The words are spoken by the player's own system speech rather than the recordings
// ("PVOICE", 0 or 1; absent reads 0).
extern bool SystemVoice;
// No voice chosen yet ("PVOICE" absent) and a language other than English: the system speech
// is tried as the voice; when it cannot be reached the recordings speak, untold.
extern bool SystemVoiceByDefault;
// The language of the system voice and of the key describer ("Language": a catalog's code;
// absent or "" is the system's language).
extern std::string ChosenLanguage;
// With SystemVoice: the words go to the running screen reader rather than the speech service
// (Windows; "PVOICE" 2). Absent, both are on when a screen reader runs at the first start.
extern bool ScreenReaderVoice;

}  // namespace common
