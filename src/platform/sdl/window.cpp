// The main window, its message queue, the key snapshot, ticks and the end of the program.
#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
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
int gDisplayFd = -1;  // the X server connection, when the window lives on one
bool gVideoUp = false;
bool gKeyboardUp = false;
platform::sdlkeys::KeyTable gKeys;

void ShutDown() {
    platform::sdl::CloseAudio();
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

void BringToFront() {
    if (!gWindow) return;
    SDL_ShowWindow(gWindow);
    SDL_RaiseWindow(gWindow);
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        platform::EndProgram(0);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) platform::ToggleFullScreen();
        platform::sdlkeys::KeyEvent(gKeys, platform::sdlkeys::Set1FromSdl(e.key.keysym.scancode),
                                    e.type == SDL_KEYDOWN);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            platform::EndProgram(0);
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            platform::sdl::RedrawWindow();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys held while the focus leaves would otherwise stay down forever.
            platform::sdlkeys::ReleaseAll(gKeys);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void HandleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void HandleRaiseRequests() {
    while (platform::sdl::TakeRaiseRequest()) BringToFront();
}

}  // namespace

namespace platform::sdl {

SDL_Window* MainWindow() { return gWindow; }

void DrawTitlePicture() { DrawPicture(); }

void RegisterShutDown() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Runs before the mixer's own state is destroyed, so the audio thread never pulls
    // from a half-torn-down mixer at exit.
    std::atexit(ShutDown);
}

bool InitVideo() {
    if (gVideoUp) return true;
    // The window shows one still picture: a plain framebuffer does, and it starts in a few
    // milliseconds where an accelerated one first loads the whole GL stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tavimo: no video: %s\n", SDL_GetError());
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
    // Keys are read as scan codes; no text input or on-screen keyboard is wanted.
    SDL_StopTextInput();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(gWindow, &info) && info.subsystem == SDL_SYSWM_X11)
        gDisplayFd = ConnectionNumber(info.info.x11.display);
#endif
    // Without its picture the window is a plain colour; the game itself needs none.
    const std::string picture = ProgramFolder() + "/title.bmp";
    if (SDL_RWops* file = SDL_RWFromFile(picture.c_str(), "rb")) gPicture = SDL_LoadBMP_RW(file, 1);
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

void PumpMessages() {
    if (!gVideoUp) {
        SDL_Delay(1);
        return;
    }
    HandleEvents();
    RenderIfDirty();
    // Then wait at most 1 ms for the next event, so that the busy loops do not burn a core.
    // On X the wait is a poll of the server connection and of the raise socket: the same
    // wait as SDL's own, without its extra passes over the queue, which cost as much again.
    if (gDisplayFd >= 0) {
        pollfd fds[2] = {{gDisplayFd, POLLIN, 0}, {sdl::RaiseRequestFd(), POLLIN, 0}};
        const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
        if (poll(fds, count, 1) > 0) {
            if (fds[0].revents) HandleEvents();
            if (count == 2 && fds[1].revents) HandleRaiseRequests();
        }
        return;
    }
    HandleRaiseRequests();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1)) {
        HandleEvent(e);
        HandleEvents();
    }
}

uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

bool InitKeyboard() {
    // The key snapshot is fed by the window's key events.
    gKeyboardUp = gVideoUp && gWindow != nullptr;
    return gKeyboardUp;
}

bool ReadKeyboard(uint8_t out[256]) {
    if (!gKeyboardUp) return false;
    sdlkeys::TakeSnapshot(gKeys, out);
    return true;
}

[[noreturn]] void EndProgram(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);  // the shut-down handler closes the audio device first
}

}  // namespace platform
