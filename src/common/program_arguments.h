// The command line's arguments in UTF-8, argv[0] first (Windows hands main() them in the
// ANSI code page).
#pragma once

#include <string>
#include <vector>

namespace common {

std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace common
