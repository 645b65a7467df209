/*
 * Lists the user's display languages, then the locale's name, which may repeat one of them; a call
 * that fails adds nothing, so the list can be empty.
 */
#include <windows.h>

#include "common/system_language.h"
#include "common/wide_text.h"

namespace common {

std::vector<std::string> SystemLanguageWishes() {
    std::vector<std::string> wishes;
    // The languages of the user's interface ("fr-FR"), then the user's locale.
    ULONG count = 0, size = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring buffer(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &size)) {
            // The names lie end to end, each closed by a null; an empty one ends the list.
            for (const wchar_t* p = buffer.c_str(); *p; p += wcslen(p) + 1) wishes.push_back(Utf8FromWide(p));
        }
    }
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0) wishes.push_back(Utf8FromWide(name));
    return wishes;
}

}  // namespace common
