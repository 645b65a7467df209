// Files by UTF-8 name. Every name in the program is a UTF-8 string; these are the only
// places where one becomes the host's path (on Windows a wide one, so that a folder or
// user name outside the ANSI code page works), and what the file code does with them.
// Those that take an error_code report as std::filesystem does and never throw.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace common {

// Exact both ways; a malformed sequence on a host that cannot hold it becomes U+FFFD
// rather than an exception.
std::filesystem::path PathFromUtf8(std::string_view name);
std::string Utf8FromPath(const std::filesystem::path& path);

// Anything of that name: a file, a folder. False also when it cannot be told.
bool PathExists(const std::string& name);
bool PathExists(const std::string& name, std::error_code& ec);
bool IsOrdinaryFile(const std::string& name);  // symbolic links followed
// ec set also when nothing has that name.
bool IsOrdinaryFile(const std::string& name, std::error_code& ec);
bool IsFolder(const std::string& name);
bool IsAbsolutePath(const std::string& name);
// std::uintmax_t(-1) with ec set when the size cannot be had.
std::uintmax_t FileSize(const std::string& name, std::error_code& ec);

// The whole file; false when it cannot be opened or read through.
bool ReadWholeFile(const std::string& name, std::string& bytes);
// At most maxBytes from the start; false when it cannot be opened or a read fails.
bool ReadFileStart(const std::string& name, size_t maxBytes, std::string& bytes);
std::ifstream InputFile(const std::string& name, std::ios::openmode mode = std::ios::binary);
std::ofstream OutputFile(const std::string& name, std::ios::openmode mode = std::ios::binary);
// std::fopen of a UTF-8 name.
std::FILE* OpenFile(const std::string& name, const char* mode);

// True when something was removed; a missing name is no error.
bool RemovePath(const std::string& name, std::error_code& ec);
void RenamePath(const std::string& from, const std::string& to, std::error_code& ec);
// The folder and those above it; true when one was made.
bool MakeFolders(const std::string& name, std::error_code& ec);
// The folder that holds name ("" for a bare name).
std::string ParentFolder(const std::string& name);

// One name of a folder (without the folder), and whether it is an ordinary file.
struct FolderEntry {
    std::string name;
    bool ordinaryFile = false;
};
// The folder's names in the file system's order; on an error, those read before it, with
// ec set.
std::vector<FolderEntry> ListFolder(const std::string& folder, std::error_code& ec);
// The ordinary files anywhere under folder, by their names under it with "/" between parts,
// in the file system's order (linked folders followed).
std::vector<std::string> FilesUnder(const std::string& folder, std::error_code& ec);

}  // namespace common
