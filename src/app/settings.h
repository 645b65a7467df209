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
extern uint8_t SpeechSpeed;      // "PSPEED", 0..3 (see audio/speech_speed.h)

void LoadSettings();
void SaveSettings();
// Writes the speech speed alone: an option takes effect and stays at once, while the other
// choices still wait for a game to write them.
void SaveSpeechSpeed();
// $XDG_CONFIG_HOME/VOD070206/settings.ini
std::string SettingsPath();

}  // namespace common
