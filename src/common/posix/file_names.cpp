// The host's names are the bytes themselves.
#include "common/file_names.h"

namespace common {

// No UTF-8 check is made, so other bytes pass through unchanged.
std::filesystem::path PathFromUtf8(const std::string& name) { return std::filesystem::path(name); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenFile(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }

// Stopping at argc keeps argv's closing null pointer out of the strings.
std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace common
