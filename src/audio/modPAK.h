// The sound archive themes.des: a header, a directory of 64-byte entries, WAV payloads.
#pragma once

#include <cstdint>
#include <string>

#include "audio/sound_device.h"

namespace modPAK {

constexpr int kDirectorySize = 4097;

struct PakDirectoryEntry {
    std::string name;  // cleaned: up to the first NUL, spaces trimmed
    int32_t offset = 0;
    int32_t length = 0;
};

extern PakDirectoryEntry PakDirectory[kDirectorySize];
extern int16_t PakEntryCount;

// Opens program folder + fileName and loads its directory; the file stays open for the run
// (a second call replaces the first archive). An archive that cannot be opened or whose
// directory lies outside the file is reported by name and leaves the directory empty (false):
// every theme sound is then silent. More than 4097 records keep the first 4097; entries that
// cannot give a sound are named in one message and stay silent when asked for.
bool OpenPak(const std::string& fileName);
void PlayPakSound(const std::string& name, int16_t pan, bool wait, int32_t sampleRate,
                  uint8_t channels);
void LoadPakSound(sound_device::SoundBuffer& buffer, const std::string& name, int32_t sampleRate,
                  uint8_t channels);
void AnnouncePakSound(const std::string& name);
// Names, in one report (told once), every entry the game will ask for that the open
// archive lacks: each theme's cells, empty sound, title and loop, and the error sound.
// Returns how many are missing.
int CheckThemeEntries();

}  // namespace modPAK
