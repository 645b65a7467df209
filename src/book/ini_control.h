// Reading INI-style text files by section and key. Every call opens the file, reads it
// and closes it again; nothing stays open between calls.
#pragma once

#include <cstdint>
#include <string>

namespace ini_control {

// The value of Key in Section, at most 256 characters; "" when the key is absent, and
// also after the "not found" message for a missing file.
std::string ReadKeyValue(const std::string& file, const std::string& section, const std::string& key);

// How many key lines Section has; 0 after a message (missing file or section).
int16_t NumKeys(const std::string& file, const std::string& section);

// The key name of the index-th (from 0) key line of Section; "" after a message or when
// the section has no such line.
std::string GetKey(const std::string& file, const std::string& section, int16_t index);

// True when some line of the file is exactly "[" + section + "]".
bool SectionExists(const std::string& file, const std::string& section);

bool IsKeyLine(const std::string& line);      // contains "="
bool IsSectionLine(const std::string& line);  // non-empty, "[" first and "]" last

// Our own profile-file reader. Copies the value of key in section into buffer (at most
// size - 1 characters, then a character 0) and returns how many characters it copied;
// when the key is absent it copies defaultValue instead. A section is found and its key
// lines are taken exactly as NumKeys and GetKey do, and the first key line whose name
// equals key gives the value, so the key that GetKey names reads back its own line.
uint32_t GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                  const std::string& defaultValue, char* buffer, uint32_t size,
                                  const std::string& file);

}  // namespace ini_control
