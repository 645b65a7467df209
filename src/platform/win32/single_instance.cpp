// One copy at a time: a named mutex of the user's session. The running copy marks its main
// window with a property; a later copy finds that window, brings it to the front (it may:
// it is the program the user just started) and tells the running copy so.
#include <windows.h>

#include <string>

#include "common/wide_text.h"
#include "platform/platform.h"
#include "platform/win32/instance.h"

namespace {

HANDLE gMutex = nullptr;  // held until the process ends
std::wstring gMark;       // the window property of the claimed name

std::wstring MarkOf(const std::string& name) { return L"tavimo.instance." + common::WideFromUtf8(name); }

struct Search {
    std::wstring mark;
    HWND found = nullptr;
};

BOOL CALLBACK FindMarked(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    if (!GetPropW(window, search->mark.c_str())) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

namespace platform::win32 {

void MarkInstanceWindow(HWND window) {
    if (!gMark.empty()) SetPropW(window, gMark.c_str(), reinterpret_cast<HANDLE>(1));
}

void UnmarkInstanceWindow(HWND window) {
    if (!gMark.empty()) RemovePropW(window, gMark.c_str());
}

UINT RaiseMessage() {
    static const UINT message = RegisterWindowMessageW(L"tavimo.raise");
    return message;
}

}  // namespace platform::win32

namespace platform {

bool ClaimSingleInstance(const std::string& name) {
    if (gMutex) return true;
    // A mutex name may not hold a backslash after the namespace.
    std::wstring mutexName = MarkOf(name);
    for (wchar_t& c : mutexName)
        if (c == L'\\') c = L'/';
    HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + mutexName).c_str());
    // Without a mutex we cannot tell; better one copy too many than no game at all.
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    gMutex = mutex;
    gMark = MarkOf(name);
    return true;
}

void RaiseRunningInstance(const std::string& name) {
    Search search{MarkOf(name)};
    EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return;  // it has no window yet
    DWORD process = 0;
    GetWindowThreadProcessId(search.found, &process);
    AllowSetForegroundWindow(process);
    if (IsIconic(search.found)) ShowWindow(search.found, SW_RESTORE);
    SetForegroundWindow(search.found);
    PostMessageW(search.found, win32::RaiseMessage(), 0, 0);
}

}  // namespace platform
