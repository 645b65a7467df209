#include <cstdlib>
#include <sstream>

#include "common/system_language.h"

namespace common {

std::vector<std::string> SystemLanguageWishes() {
    std::vector<std::string> wishes;
    auto value = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG; LANGUAGE, a list, is read before all
    // of them, as gettext does, unless the locale is plain C.
    std::string locale = value("LC_ALL");
    if (locale.empty()) locale = value("LC_MESSAGES");
    if (locale.empty()) locale = value("LANG");
    const std::string list = value("LANGUAGE");
    if (!list.empty() && locale != "C" && locale != "POSIX") {
        std::stringstream in(list);
        for (std::string item; std::getline(in, item, ':');)
            if (!item.empty()) wishes.push_back(item);
    }
    if (!locale.empty()) wishes.push_back(locale);
    return wishes;
}

}  // namespace common
