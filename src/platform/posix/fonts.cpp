// The large print's font on POSIX: Debian's DejaVu, or wherever fontconfig keeps it.
#include <SDL_ttf.h>

#include <cstdio>
#include <string>

#include "platform/sdl/sdl_backend.h"

namespace {

// The first line printed by a command, "" when it fails.
std::string CommandOutput(const char* command) {
    std::string out;
    if (FILE* p = popen(command, "r")) {
        char buffer[512];
        if (fgets(buffer, sizeof buffer, p)) out = buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TTF_Font* OpenFont(const char* knownPath, const char* fcPattern) {
    TTF_Font* font = TTF_OpenFont(knownPath, 24);
    if (font) return font;
    // Another layout of the fonts: ask fontconfig for the file.
    const std::string command = std::string("fc-match -f '%{file}' '") + fcPattern + "' 2>/dev/null";
    const std::string path = CommandOutput(command.c_str());
    return path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 24);
}

}  // namespace

namespace platform::sdl {

TTF_Font* OpenLargePrintFont(bool bold) {
    if (bold) return OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:bold");
    return OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans");
}

}  // namespace platform::sdl
