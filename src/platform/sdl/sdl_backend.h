// State shared by the files of the sdl backend (not part of the platform seam).
#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

// The main window, null until CreateMainWindow succeeded.
SDL_Window* MainWindow();

// The title picture, scaled to the window (display.cpp shows it until there is a grid or a
// menu, and when no font can be had).
void DrawTitlePicture();
// Draws the window's contents now (exposed, resized, or shown).
void RedrawWindow();

// Frees what the drawing keeps (fonts, rendered symbols); at the end of the program.
void CloseDisplay();

// Watches the display of the new main window. The window destroyed under the game is only
// noted (WindowGone), for the pump to end the program; the connection lost ends it inside
// Xlib's handler through EndWithLastFiles. Nothing where there is no X (the guard's folder,
// x11/ or none/, is chosen by the build).
void GuardDisplay(SDL_Window* window);
// True once the main window was destroyed by another program.
bool WindowGone();
// The display's connection for the pump to wait on (X's socket); -1 when there is none.
int DisplayConnectionFd();
// The pump's end when the window is gone: keeps what the player would lose (the close hook,
// once), logs what happened on stderr and in the failure log, and ends at once without a
// single call to SDL or the display.
[[noreturn]] void EndWithoutDisplay(const char* what);
// The end inside Xlib's handler of a lost connection, where no code of the game may run:
// writes the last files the game keeps current (SetLastFiles), logs, and ends at once.
[[noreturn]] void EndWithLastFiles(const char* what);
// Runs the close hook, once: a second request while it runs finds none.
void RunCloseHook();

// Brings SDL's video (and event) subsystem up once; false with SDL's reason on stderr.
bool InitVideo();
// SDL_InitSubSystem, with SDL told to leave the end signals to us (PrepareWakes).
int InitSubsystem(uint32_t flags);

// Makes sure the audio device and SDL are closed when the process ends.
void RegisterShutDown();

// Closes the audio device so that the mixer is no longer pulled; safe to call twice.
void CloseAudio();

// What differs by system (posix/ or win32/):
// Wakes a PumpMessages asleep on another thread (the mixer calls it when a sound ends).
// Never blocks; on POSIX async-signal-safe.
void PostWake();
// Opens what PostWake writes to, and has the end of the program asked from outside (a
// signal, the console, the end of the session) wake a sleeping pump; done before the
// audio starts.
void PrepareWakes();
// Called once the main window exists: what the pump must also wait on, and the window's
// part in the end of the session and in single-instance raising.
void WatchWindow(SDL_Window* window);
// Sleeps until a window event, a wake-up or a raise request may have come, or timeout ms
// have passed; true when something came.
bool WaitForWork(int timeout);
// True once after each request to end from outside (SIGINT, SIGTERM, SIGHUP); the pump
// takes it as a close.
bool TakeEndSignal();

// DejaVu Sans (bold or regular) at 24 points for the large print, or the system's nearest;
// null when there is none.
TTF_Font* OpenLargePrintFont(bool bold);

// The close request: runs the close hook once, then ends the program like Quit.
[[noreturn]] void EndSession();

// The audio output went away (SDL_AUDIODEVICEREMOVED for device `which`).
void AudioDeviceRemoved(uint32_t which);
// Called by every pump: while the output is gone, plays the mixer's time silently and
// retries the default output every second. Returns the longest the pump may sleep.
uint32_t KeepAudio();

// Polled by PumpMessages: true once for every request of a later copy to come to the front.
bool TakeRaiseRequest();
// The socket those requests arrive on, -1 when there is none (for waiting on it).
int RaiseRequestFd();

// Measurement hook: called from the audio callback after each mixed block (frames of
// interleaved stereo). Null by default; only the benchmarks set it.
using MixObserver = void (*)(const int16_t* samples, int frames);
void SetMixObserver(MixObserver observer);

}  // namespace platform::sdl
