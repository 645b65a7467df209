// The per-user store (application VOD070206, section "settings") of the five choices and
// the options of the options menu (common/options.h); each takes its default when absent.
#pragma once

#include <string>

#include "common/options.h"

namespace common {

void LoadSettings();
void SaveSettings();
// Writes the options alone (chosen in the options menu, kept at once); the five choices in
// the store stay as they are until a game starts.
void SaveOptions();
// ConfigFolder()/VOD070206/settings.ini ($XDG_CONFIG_HOME on Linux, %APPDATA% on Windows)
std::string SettingsPath();

}  // namespace common
