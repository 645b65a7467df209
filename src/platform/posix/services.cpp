// The POSIX side of the host's services: the system speech, the local time and the folders.
#include <SDL.h>

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace {

// Stops at one character so that the root survives: "/srv/data//" becomes "/srv/data", while "/"
// stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An XDG variable counts only when it holds an absolute path.
std::string AbsoluteEnv(const char* name) {
    // Unset, empty and relative values all come back as an empty string, which the callers take as
    // the sign to use their fallback.
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return WithoutTrailingSlash(value);
    return {};
}

std::string HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    // The folder is copied into a string at once, since getpwuid's result may be overwritten by a
    // later call.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return WithoutTrailingSlash(pw->pw_dir);
    return "/tmp";
}

}  // namespace

namespace platform {

LocalTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    LocalTime t;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Cut, not rounded: 999999999 ns gives 999, so the value never reaches 1000. It comes from the
    // same clock reading as the seconds.
    t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
    return t;
}

std::string ConfigFolder() {
    std::string folder = AbsoluteEnv("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() + "/.config" : folder;
}

std::string DataFolder() {
    std::string folder = AbsoluteEnv("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() + "/.local/share" : folder;
}

std::string RuntimeFolder() {
    std::string folder = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (!folder.empty()) return folder;
    std::error_code ec;
    // The error_code form reports a missing temporary folder through ec instead of throwing; /tmp
    // then stands in.
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : WithoutTrailingSlash(tmp.string());
}

}  // namespace platform
