// File names are UTF-8 strings throughout the program. These turn one into the host's path
// and back, so that a folder or user name with letters outside ASCII works: Windows would
// read a narrow name in its ANSI code page, so there the wide calls are used.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace common {

std::filesystem::path PathFromUtf8(const std::string& name);
std::string Utf8FromPath(const std::filesystem::path& path);

// std::fopen of a UTF-8 name.
std::FILE* OpenFile(const std::string& name, const char* mode);

// The command line's arguments in UTF-8, argv[0] first (Windows hands main() them in the
// ANSI code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace common
