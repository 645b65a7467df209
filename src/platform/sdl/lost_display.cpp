// The end of the program when its display is gone: the window's connection lost, or the
// window destroyed by another program. Nothing here calls SDL or the display, which would
// wait forever on a connection that no longer answers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

platform::FailureLog gFailureLog = nullptr;

}  // namespace

namespace platform {

void SetFailureLog(FailureLog log) { gFailureLog = log; }

}  // namespace platform

namespace platform::sdl {

[[noreturn]] void EndWithoutDisplay(const char* what) {
    // A second loss met while the first is handled (the close hook runs) ends at once.
    static bool ending = false;
    if (ending) std::_Exit(1);
    ending = true;
    RunCloseHook();
    const std::string text = std::string(what) + "; the program ended, a game in play was kept as the saved game";
    std::fprintf(stderr, "tavimo: %s\n", text.c_str());
    if (gFailureLog) gFailureLog(text);
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit(): its clean-up would destroy the window on the dead connection and wait there.
    std::_Exit(1);
}

}  // namespace platform::sdl
