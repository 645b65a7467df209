// Failures at start on Windows: a standard message box, the one a screen reader reads and a
// player expects from a program that cannot start.
#include <windows.h>

#include "common/wide_text.h"
#include "platform/platform.h"

namespace platform {

bool ShowStartFailure(const std::string& text, const std::string& title) {
    const std::wstring words = common::WideFromUtf8(text);
    const std::wstring caption = common::WideFromUtf8(title);
    // In front of everything: the game's own window is not there yet.
    return MessageBoxW(nullptr, words.c_str(), caption.c_str(),
                       MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST) != 0;
}

std::string ReinstallAdvice() {
    return "Extract the whole zip file again, with Extract All, and start tavimo.exe in the folder it makes.";
}

}  // namespace platform
