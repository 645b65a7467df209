// Message box, clipboard and the random seed; the rest of the host's services (the system
// speech, the local time, the folders) differ by system: posix/ and win32/.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

std::string gClipboard;  // used while there is no video subsystem to own the clipboard

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

namespace platform {

std::string ProgramFolder() {
    // SDL finds the executable's folder on every system (as UTF-8), with a separator at the end.
    static const std::string folder = [] {
        char* base = SDL_GetBasePath();
        if (!base) return std::string(".");
        std::string path = base;
        SDL_free(base);
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
        return path;
    }();
    return folder;
}

void ShowMessage(const std::string& text, const std::string& title) {
    // No modal box: it would hold the keys and the signals of a player who cannot see it.
    // The game speaks every failure the player must know of; the text goes here.
    std::fprintf(stderr, "%s: %s\n", title.empty() ? "tavimo" : title.c_str(), text.c_str());
    std::fflush(stderr);
}

void SetClipboardText(const std::string& text) {
    gClipboard = text;
    if (VideoUp()) SDL_SetClipboardText(text.c_str());
}

std::string ClipboardText() {
    if (!VideoUp()) return gClipboard;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

uint32_t RandomSeed() {
    // The wall clock in nanoseconds, folded into 32 bits.
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const uint64_t ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
    return static_cast<uint32_t>(ns ^ (ns >> 32));
}

}  // namespace platform
