// The Windows side of the host's services: the local time and the folders. The settings and the player's files both live in the roaming AppData
// folder, the place Windows gives each user's program data.
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "common/wide_text.h"
#include "platform/platform.h"
#include "platform/win32/screen_reader.h"

namespace {

std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') && path[path.size() - 2] != ':')
        path.pop_back();
    return path;
}

std::string RoamingAppData() {
    static const std::string folder = [] {
        PWSTR wide = nullptr;
        std::string path;
        if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &wide) == S_OK && wide)
            path = common::Utf8FromWide(wide);
        CoTaskMemFree(wide);
        // Without the shell's answer the environment still knows it.
        if (path.empty())
            if (const wchar_t* env = _wgetenv(L"APPDATA"); env && *env) path = common::Utf8FromWide(env);
        return path.empty() ? std::string(".") : WithoutTrailingSeparator(path);
    }();
    return folder;
}

}  // namespace

namespace platform {

LocalTime Now() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    LocalTime t;
    t.year = local.wYear;
    t.month = local.wMonth;
    t.day = local.wDay;
    t.hour = local.wHour;
    t.minute = local.wMinute;
    t.second = local.wSecond;
    t.millisecond = local.wMilliseconds;
    return t;
}

std::string ConfigFolder() { return RoamingAppData(); }

std::string DataFolder() { return RoamingAppData(); }

std::string RuntimeFolder() {
    wchar_t temp[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, temp);
    if (n == 0 || n > MAX_PATH + 1) return ".";
    return WithoutTrailingSeparator(common::Utf8FromWide(std::wstring(temp, n)));
}

}  // namespace platform
