// The speech speed the player chose: every spoken recording exists at each speed, made
// at build time with the pitch kept; effects and music have one recording only.
#pragma once

#include <cstdint>
#include <string>

namespace common {

constexpr uint8_t kSpeechSpeeds = 4;  // 1.0, 1.4, 1.8 and 2.2 times the recorded pace

// The loose file (a game path, "\" separated) to play for `file` at the chosen speed: its
// faster recording under sounds\speedN\ when there is one, else the file itself.
std::string SpokenFile(const std::string& file);
// The archive entry name of `name` at speed n (1..3): "speedN/" + name.
std::string SpokenEntry(const std::string& name, uint8_t speed);

}  // namespace common
