// The five choices kept in the per-user store (application VOD070206, section "settings"),
// and the options of the options menu beside them (each takes its default when absent).
#pragma once

#include <cstdint>
#include <string>

namespace common {

extern int32_t HighScore;        // "PHS"
extern bool AdvancedMode;        // "PADV"
extern uint8_t DifficultyLevel;  // "PDIFL", 0..6
extern uint8_t GameMode;         // "PMOD", 0, 1, 2 or 99
extern std::string CurrentTheme; // "PTP", a ThemeList entry
extern bool HighContrast;        // "PCONTRAST", 0 or 1; absent reads 0. Shown at once.
extern uint8_t SpeechSpeed;      // "PSPEED", 0..3 (see audio/speech_speed.h); absent reads 0
// Placing a symbol takes it out of the notes of its row, column and region ("PNOTES"; on
// when absent).
extern bool RemoveNotesOnPlacing;

void LoadSettings();
void SaveSettings();
// Writes the options alone (chosen in the options menu, kept at once); the five choices in
// the store stay as they are until a game starts.
void SaveOptions();
// $XDG_CONFIG_HOME/VOD070206/settings.ini
std::string SettingsPath();

}  // namespace common
