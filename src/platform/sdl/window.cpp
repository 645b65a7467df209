// The main window, its message queue, the key snapshot, ticks and the end of the program.
#include <SDL.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/key_queue.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"

// The key table is written with plain numbers; tie a few of them to SDL's names.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == 41 && SDL_SCANCODE_F12 == 69 &&
              SDL_SCANCODE_UP == 82 && SDL_SCANCODE_RALT == 230 &&
              SDL_NUM_SCANCODES == platform::sdlkeys::kScancodeCount);

namespace {

SDL_Window* gWindow = nullptr;
SDL_Surface* gPicture = nullptr;  // in the window surface's format once converted
std::string gCaption;
bool gVideoUp = false;
bool gKeyboardUp = false;
platform::KeyQueue gKeys;
uint32_t gWakeTick = 0;  // asked for by WakeBy since the last pump
bool gWakeAsked = false;
void ShutDown() {
    platform::sdl::CloseAudio();
    platform::sdl::CloseDisplay();
    if (gPicture) SDL_FreeSurface(gPicture);
    gPicture = nullptr;
    if (gWindow) SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    SDL_Quit();
}

void DrawPicture() {
    if (!gWindow) return;
    SDL_Surface* surface = SDL_GetWindowSurface(gWindow);
    if (!surface) return;
    if (gPicture && gPicture->format->format != surface->format->format) {
        SDL_Surface* converted = SDL_ConvertSurface(gPicture, surface->format, 0);
        if (converted) {
            SDL_FreeSurface(gPicture);
            gPicture = converted;
        }
    }
    if (gPicture) {
        SDL_Rect whole{0, 0, surface->w, surface->h};
        if (gPicture->w == surface->w && gPicture->h == surface->h)
            SDL_BlitSurface(gPicture, nullptr, surface, nullptr);
        else
            SDL_BlitScaled(gPicture, nullptr, surface, &whole);
    } else {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 20, 32, 60));
    }
    SDL_UpdateWindowSurface(gWindow);
}

platform::CloseHook gCloseHook = nullptr;

[[noreturn]] void CloseRequested() {
    platform::sdl::RunCloseHook();
    platform::EndProgram(0);
}

void BringToFront() {
    if (!gWindow) return;
    SDL_ShowWindow(gWindow);
    SDL_RaiseWindow(gWindow);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        CloseRequested();
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) platform::ToggleFullScreen();
        gKeys.Push(platform::sdlkeys::Set1FromSdlKey(e.key.keysym.scancode, e.key.keysym.sym),
                   e.type == SDL_KEYDOWN);
        break;
    case SDL_AUDIODEVICEREMOVED:
        if (!e.adevice.iscapture) platform::sdl::AudioDeviceRemoved(e.adevice.which);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            CloseRequested();
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            platform::sdl::RedrawWindow();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys held while the focus leaves would otherwise stay down forever.
            gKeys.ReleaseAll();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

// What the signal and X handlers noted is acted on here, in the game's own order.
void HandleEvents() {
    if (platform::sdl::TakeEndSignal()) CloseRequested();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (platform::sdl::WindowGone()) platform::sdl::EndWithoutDisplay("the game window was destroyed by another program");
}

void HandleRaiseRequests() {
    while (platform::sdl::TakeRaiseRequest()) BringToFront();
}

}  // namespace

namespace platform::sdl {

SDL_Window* MainWindow() { return gWindow; }

void RunCloseHook() {
    // Once: a second request while the hook runs ends at once.
    if (platform::CloseHook hook = gCloseHook) {
        gCloseHook = nullptr;
        hook();
    }
}

[[noreturn]] void EndSession() { CloseRequested(); }

void DrawTitlePicture() { DrawPicture(); }

void RegisterShutDown() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Runs before the mixer's own state is destroyed, so the audio thread never pulls
    // from a half-torn-down mixer at exit.
    std::atexit(ShutDown);
}

int InitSubsystem(uint32_t flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags);
}

bool InitVideo() {
    if (gVideoUp) return true;
    // The window shows one still picture: a plain framebuffer does, and it starts in a few
    // milliseconds where an accelerated one first loads the whole GL stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (InitSubsystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tavimo: no video: %s\n", SDL_GetError());
        return false;
    }
    // With no display to reach, SDL falls back to a window nobody sees and no keyboard:
    // for the player that is no window at all. Asked for by name (tests), it is one.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((!asked || !*asked) && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "tavimo: no display could be reached (only SDL's %s video driver started)\n", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    RegisterShutDown();
    gVideoUp = true;
    return true;
}

}  // namespace platform::sdl

namespace platform {

bool CreateMainWindow(int width, int height) {
    if (gWindow) return true;
    if (!sdl::InitVideo()) return false;
    gWindow = SDL_CreateWindow(gCaption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!gWindow) {
        std::fprintf(stderr, "tavimo: no window: %s\n", SDL_GetError());
        return false;
    }
    sdl::GuardDisplay(gWindow);
    // Keys are read as scan codes; no text input or on-screen keyboard is wanted.
    SDL_StopTextInput();
    sdl::WatchWindow(gWindow);
    // Without its picture the window is a plain colour; the game itself needs none.
    // Beside the program, or in its folder "data" as on Windows.
    for (const char* place : {"/title.bmp", "/data/title.bmp"}) {
        const std::string picture = ProgramFolder() + place;
        if (SDL_RWops* file = SDL_RWFromFile(picture.c_str(), "rb")) gPicture = SDL_LoadBMP_RW(file, 1);
        if (gPicture) break;
    }
    if (!gPicture) std::fprintf(stderr, "tavimo: no title picture: %s\n", SDL_GetError());
    return true;
}

void SetCaption(const std::string& caption) {
    gCaption = caption;
    if (gWindow) SDL_SetWindowTitle(gWindow, gCaption.c_str());
}

std::string Caption() { return gCaption; }

void ShowMainWindow() {
    if (!gWindow) return;
    SDL_ShowWindow(gWindow);
    // The player cannot click the window: ask for the keyboard focus from the start.
    SDL_RaiseWindow(gWindow);
    sdl::RedrawWindow();
}

void WakeBy(uint32_t tick) {
    // The earliest ask wins; ticks compare as a wrapping counter.
    if (!gWakeAsked || static_cast<int32_t>(tick - gWakeTick) < 0) gWakeTick = tick;
    gWakeAsked = true;
}

// Events flow once any part of SDL is up (the audio comes before the window).
bool EventsUp() { return gVideoUp || SDL_WasInit(SDL_INIT_AUDIO) != 0; }

void ServeMessages() {
    if (EventsUp()) HandleEvents();
    HandleRaiseRequests();
    sdl::KeepAudio();
}

void PumpMessages() {
    if (EventsUp()) HandleEvents();
    HandleRaiseRequests();
    if (gVideoUp) RenderIfDirty();
    // Sleep until there is work: an X event (keys come that way), a raise request, a sound
    // that ended, or the deadline the caller asked for. Without X (the dummy driver) there
    // are no key events to wait for, only the rest.
    int timeout = static_cast<int>(sdl::KeepAudio());
    if (gWakeAsked) {
        const int32_t left = static_cast<int32_t>(gWakeTick - TickCount());
        timeout = left <= 0 ? 0 : std::min(left, timeout);
        gWakeAsked = false;
    }
    if (timeout == 0) return;
    if (EventsUp() && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    if (sdl::WaitForWork(timeout)) {
        if (EventsUp()) HandleEvents();
        HandleRaiseRequests();
    }
}

uint32_t TickCount() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

bool InitKeyboard() {
    // The key snapshot is fed by the window's key events.
    gKeyboardUp = gVideoUp && gWindow != nullptr;
    return gKeyboardUp;
}

int ReadKeyEvents(KeyEvent* out, int max) {
    if (!gKeyboardUp) return -1;
    return gKeys.Take(out, max);
}

void SetCloseHook(CloseHook hook) { gCloseHook = hook; }

[[noreturn]] void EndProgram(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);  // the shut-down handler closes the audio device first
}

}  // namespace platform
