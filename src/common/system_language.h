// What the system asks for as the language of messages, in the host's own spelling, most
// wanted first: "fr_FR.UTF-8", "de", "pt-BR". Read from the environment on POSIX systems and
// from the user's UI language on Windows; never through setlocale.
#pragma once

#include <string>
#include <vector>

namespace common {

std::vector<std::string> SystemLanguageWishes();

}  // namespace common
