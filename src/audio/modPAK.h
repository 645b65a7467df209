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

bool OpenPak(const std::string& fileName);
void PlayPakSound(const std::string& name, int16_t pan, bool wait, int32_t sampleRate,
                  uint8_t channels);
void LoadPakSound(sound_device::SoundBuffer& buffer, const std::string& name, int32_t sampleRate,
                  uint8_t channels);
void AnnouncePakSound(const std::string& name);

}  // namespace modPAK
