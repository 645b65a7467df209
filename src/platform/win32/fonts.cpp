// The large print's font on Windows: the DejaVu Sans that comes with the game, beside the
// program (or in its fonts folder), else the Arial every Windows has.
#include <SDL_ttf.h>
#include <windows.h>

#include <string>

#include "common/wide_text.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

std::string SystemFontFolder() {
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return "C:\\Windows\\Fonts";
    return common::Utf8FromWide(std::wstring(windows, n)) + "\\Fonts";
}

}  // namespace

namespace platform::sdl {

TTF_Font* OpenLargePrintFont(bool bold) {
    const std::string program = platform::ProgramFolder();
    const std::string dejavu = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // SDL opens UTF-8 names through the wide calls.
    for (const std::string& path : {program + "\\" + dejavu, program + "\\fonts\\" + dejavu,
                                    SystemFontFolder() + "\\" + dejavu,
                                    SystemFontFolder() + (bold ? "\\arialbd.ttf" : "\\arial.ttf")}) {
        if (TTF_Font* font = TTF_OpenFont(path.c_str(), 24)) return font;
    }
    return nullptr;
}

}  // namespace platform::sdl
