// The end of the program when its display is gone: the window's connection lost, or the
// window destroyed by another program. Nothing here calls SDL or the display, which would
// wait forever on a connection that no longer answers.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/last_files.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

std::string gFailureLog;
std::vector<platform::LastFile> gLastFiles;

// Says what happened on stderr and in the failure log, and ends without exit()'s clean-up,
// which would destroy the window on the dead connection and wait there.
[[noreturn]] void EndNow(const char* what) {
    const std::string text = std::string(what) + "; the program ended, a game in play was kept as the saved game";
    std::fprintf(stderr, "tavimo: %s\n", text.c_str());
    if (!gFailureLog.empty()) platform::AppendLogLine(gFailureLog, platform::Now(), text);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// A window lost again while the first loss is handled (the close hook runs) ends at once.
void EndingOnce() {
    static bool ending = false;
    if (ending) std::_Exit(1);
    ending = true;
}

}  // namespace

namespace platform {

void SetFailureLog(const std::string& path) { gFailureLog = path; }

void SetLastFiles(std::vector<LastFile> files) { gLastFiles = std::move(files); }

}  // namespace platform

namespace platform::sdl {

[[noreturn]] void EndWithoutDisplay(const char* what) {
    EndingOnce();
    RunCloseHook();
    EndNow(what);
}

// Also when the connection is lost during another end: the files are the game's image, and
// writing them again is harmless.
[[noreturn]] void EndWithLastFiles(const char* what) {
    WriteLastFiles(gLastFiles);
    EndNow(what);
}

}  // namespace platform::sdl
