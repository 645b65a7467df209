// The seam between the game and its host. Everything the game needs from the operating
// system goes through these plain functions; two backends implement them: sdl (the game)
// and virtual (the tests, with a virtual clock and scripted keys).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LocalTime {
    int year = 2000;    // four digits
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;       // 0..23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// ---- main window --------------------------------------------------------------------
// Creates the main window (hidden) with the title picture; false when no window can be had.
bool CreateMainWindow(int width, int height);
void SetCaption(const std::string& caption);
std::string Caption();
void ShowMainWindow();

// Serves the window's queue, then sleeps until there is work: a key or another window
// event, a wake-up from the mixer (a sound ended), the tick asked for with WakeBy since the
// last pump, or at the latest kLongestSleep ms. The virtual backend instead advances its
// clock by 1 ms, applies the scripted keys that came due and lets the mixer play that
// millisecond. A close request from the window manager (or SIGTERM, SIGHUP) ends the program.
void PumpMessages();
// The next PumpMessages returns by this tick (the earliest of several asks wins).
void WakeBy(uint32_t tick);
// Serves the window's queue without sleeping (long computations keep the window alive).
void ServeMessages();
inline constexpr uint32_t kLongestSleep = 250;

// Milliseconds since some fixed point; wraps around like a 32-bit counter.
uint32_t TickCount();

// ---- keyboard -----------------------------------------------------------------------
// Keyboard start-up; false when the keyboard cannot be had.
bool InitKeyboard();
// One key going down or up, as the player made it.
struct KeyEvent {
    uint8_t code;  // set-1 scan code, E0 keys at code + 128
    bool down;
};
// Moves up to max key transitions made since the last read into out, oldest first, and
// returns how many (0 when none); -1 when the keyboard cannot be read. Every press is kept
// in order until read (a bounded queue), auto-repeat is not a press.
int ReadKeyEvents(KeyEvent* out, int max);

// ---- audio output -------------------------------------------------------------------
inline constexpr int kAudioRate = 22050;
// Fills `frames` interleaved stereo frames at kAudioRate; runs on the audio thread, so it
// must not block or allocate.
using AudioPull = void (*)(int16_t* out, int frames);
// Opens the output (signed 16-bit stereo at kAudioRate) that pulls its samples from pull.
// On failure returns false with a description in error.
bool OpenAudio(AudioPull pull, std::string& error);
// Wakes a PumpMessages asleep on another thread (the mixer calls it when a sound ends).
// Async-signal-safe, never blocks.
void WakeFromAudio();

// ---- services -----------------------------------------------------------------------
// A message of the program: written to stderr (the sdl backend shows no modal box, which
// would strand a player who cannot see it; the game speaks what the player must know).
void ShowMessage(const std::string& text, const std::string& title);
// A failure that ends the program before it can make a sound (no sound device): on Windows a
// standard message box, which screen readers read, waited on until closed; true then. False
// where the system has no such custom (the failure is then said through the system speech).
bool ShowStartFailure(const std::string& text, const std::string& title);
// What the player should do when the program's own files are missing or damaged: extract
// the whole zip again on Windows, build or install the game again elsewhere.
std::string ReinstallAdvice();
void SetClipboardText(const std::string& text);
std::string ClipboardText();
// Ends the process (the virtual backend throws vplat::ProgramEnded instead).
[[noreturn]] void EndProgram(int code);
// Called once when the window is closed or the program is asked to end (SIGTERM, Ctrl+C,
// the terminal closed, the end of a Windows session), before it ends: the game keeps what
// the player would lose. Null for none.
using CloseHook = void (*)();
void SetCloseHook(CloseHook hook);
// Where a failure the backend meets on its own (the display lost) is logged besides stderr,
// before the program ends: the path of the program's error log, a line added with its time.
// Empty for none.
void SetFailureLog(const std::string& path);
// What the close hook would keep, as whole files ready to write: for the one end where no
// code of the game may run (the display's connection lost, inside Xlib, which exits right
// after). The game keeps them current after each change; written in order, each as
// common::WriteWholeFile does, an existing file left alone unless replace. Empty for none.
struct LastFile {
    std::string path;
    std::string bytes;
    bool replace = true;
};
void SetLastFiles(std::vector<LastFile> files);
LocalTime Now();
// Seed for the program-wide random source: the clock on sdl, settable on virtual.
uint32_t RandomSeed();

// ---- folders ------------------------------------------------------------------------
// The program folder: where the executable lives, with its sounds, archive and book.
// No trailing separator.
std::string ProgramFolder();
// $XDG_CONFIG_HOME, or ~/.config; on Windows the roaming AppData folder.
std::string ConfigFolder();
// $XDG_DATA_HOME, or ~/.local/share; on Windows the roaming AppData folder.
std::string DataFolder();
// $XDG_RUNTIME_DIR, or the system's temporary folder.
std::string RuntimeFolder();

// ---- single instance ----------------------------------------------------------------
// True when this is the only running copy of the program named name (the copy keeps the
// claim until it ends).
bool ClaimSingleInstance(const std::string& name);
// Asks the running copy to bring its main window to the front.
void RaiseRunningInstance(const std::string& name);

}  // namespace platform
