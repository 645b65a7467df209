// The choices kept in the per-user store (application VOD070206, section "settings").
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


void LoadSettings();
void SaveSettings();
// Writes PCONTRAST alone, so that choosing it keeps the other menu choices as unsaved as
// they were.
void SaveHighContrast();
// $XDG_CONFIG_HOME/VOD070206/settings.ini
std::string SettingsPath();

}  // namespace common
