// The host's names are the bytes themselves.
#include <cstdio>

#include "common/files.h"
#include "common/program_arguments.h"

namespace common {

std::FILE* OpenFile(const std::string& name, const char* mode) { return std::fopen(name.c_str(), mode); }

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace common
