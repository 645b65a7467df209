// The Windows side of the main window's pump: a wake-up is an SDL event, the wait is SDL's
// own (which sleeps in the window's message queue), and the end of the session or of the
// console keeps the game in play as closing the window does.
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include <atomic>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/win32/instance.h"
#include "platform/win32/screen_reader.h"

namespace {

std::atomic<bool> gWakePosted{false};
uint32_t gWakeEvent = 0;  // registered with SDL; 0 until PrepareWakes
WNDPROC gSdlProc = nullptr;
std::atomic<bool> gRaiseAsked{false};

bool EventsUp() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

void AskToClose() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Runs on a thread of the console's own.
BOOL WINAPI OnConsoleEvent(DWORD type) {
    if (!EventsUp()) return FALSE;  // nothing to keep yet: end as the console would
    AskToClose();
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) return TRUE;
    // The console is closing or the session ends: the process ends as soon as this returns,
    // so it waits while the main thread keeps the game and ends the program.
    Sleep(4000);
    return TRUE;
}

// Sent messages (the end of the session) reach the window procedure, never SDL's event
// queue, so the window's procedure is wrapped.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_QUERYENDSESSION:
            return TRUE;  // nothing to ask the player: the game is kept when the session ends
        case WM_ENDSESSION:
            // Windows may end the process any time after this returns: keep the game now.
            if (wParam) platform::sdl::EndSession();
            return 0;
        case WM_NCDESTROY:
            platform::win32::UnmarkInstanceWindow(hwnd);
            platform::win32::SetAutomationWindow(nullptr);
            break;
        case WM_GETOBJECT: {
            // The window's UI Automation element, from which the game's words reach the
            // screen reader.
            LRESULT result = 0;
            if (platform::win32::AnswerAutomation(hwnd, wParam, lParam, result)) return result;
            break;
        }
        default:
            if (message == platform::win32::RaiseMessage()) {
                gRaiseAsked = true;
                platform::sdl::PostWake();  // SDL's wait sleeps on through messages it does not know
                return 0;
            }
            break;
    }
    return CallWindowProcW(gSdlProc, hwnd, message, wParam, lParam);
}

}  // namespace

namespace platform::sdl {

void PostWake() {
    // One wake in the queue is enough; the audio thread never waits for more.
    if (gWakeEvent == 0 || gWakePosted.exchange(true)) return;
    SDL_Event wake{};
    wake.type = gWakeEvent;
    if (SDL_PushEvent(&wake) != 1) gWakePosted = false;
}

void PrepareWakes() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const uint32_t type = SDL_RegisterEvents(1);
    if (type != static_cast<uint32_t>(-1)) gWakeEvent = type;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void WatchWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    HWND hwnd = info.info.win.window;
    platform::win32::RaiseMessage();  // registered before a later copy looks for us
    gSdlProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (gSdlProc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    platform::win32::MarkInstanceWindow(hwnd);
    platform::win32::SetAutomationWindow(hwnd);
}

bool WaitForWork(int timeout) {
    gWakePosted = false;
    if (!EventsUp()) {
        SDL_Delay(static_cast<uint32_t>(timeout));
        return false;
    }
    return SDL_WaitEventTimeout(nullptr, timeout) == 1;
}

bool TakeRaiseRequest() { return gRaiseAsked.exchange(false); }

// Windows has no end signals; Ctrl+C and a closed console are console events.
bool TakeEndSignal() { return false; }

}  // namespace platform::sdl
