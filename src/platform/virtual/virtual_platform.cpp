// The test backend: a virtual clock that moves 1 ms per pump, scripted keys, and a record
// of everything the game asked of its host.
#include "platform/virtual/virtual_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "audio/sound_device.h"
#include "common/files.h"
#include "platform/audio_recovery.h"
#include "platform/display.h"
#include "platform/key_queue.h"
#include "platform/last_files.h"
#include "platform/virtual/virtual_display.h"
#include "platform/virtual/virtual_speech.h"

namespace {

struct ScheduledKey {
    uint32_t at;
    uint8_t code;
    bool down;
};

struct State {
    uint32_t clock = 0;
    uint32_t pumps = 0;  // pumps since the date was set; SetClock does not move the date
    platform::KeyQueue keys;  // transitions applied and not yet read
    uint32_t wakeAsked = 0;   // pumps that came with a WakeBy since the last Reset
    std::vector<ScheduledKey> keyEvents;  // in time order, ties in scheduling order
    bool keyboardFails = false;
    bool audioFails = false;
    bool audioOpen = false;
    bool lossArmed = false;
    uint32_t lossAt = 0;
    platform::AudioRecovery recovery;
    int audioOpens = 0;
    bool closeArmed = false;
    platform::CloseHook closeHook = nullptr;
    std::vector<platform::LastFile> lastFiles;
    bool displayLost = false;  // the armed close is the display's connection lost
    uint32_t closeAt = 0;
    std::vector<vplat::SoundEvent> trace;
    std::vector<vplat::Message> messages;
    std::string clipboard;
    bool capture = false;
    std::vector<int16_t> captured;
    uint32_t mixRemainder = 0;  // thousandths of a frame not yet mixed
    platform::LocalTime now{2007, 12, 14, 12, 7, 0, 0};
    uint32_t seed = 1;
    bool windowCreated = false;
    bool windowShown = false;
    int windowWidth = 0, windowHeight = 0;
    std::string caption;
    std::set<std::string> instances;
    int raiseRequests = 0;
    std::string programFolder, configFolder, dataFolder;
};

State& S() {
    static State s;
    return s;
}

// True when time t has come on a clock that may wrap.
bool Due(uint32_t t, uint32_t clock) { return static_cast<int32_t>(clock - t) >= 0; }

void RecordSound(const char* op, sound_device::SoundBuffer b, const std::string& name, int32_t value) {
    S().trace.push_back({S().clock, op, b, name, value});
}

// The trace is on from the start, before any test calls Reset.
const bool gHookInstalled = [] {
    sound_device::SetTraceHook(RecordSound);
    return true;
}();

void Schedule(uint8_t code, bool down, uint32_t at) {
    auto& ev = S().keyEvents;
    // After every event due at the same time or earlier, so ties keep their order.
    auto it = std::find_if(ev.begin(), ev.end(), [&](const ScheduledKey& e) {
        return static_cast<int32_t>(e.at - at) > 0;
    });
    ev.insert(it, ScheduledKey{at, code, down});
}

// Code 0 is accepted so tests can script a device that reports it; the keyboard ignores it.
void Apply(uint8_t code, bool down) { S().keys.Push(code, down); }

std::string StripSeparator(std::string f) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
}

std::string EnvFolder(const char* var, const char* homeSub) {
    if (const char* v = std::getenv(var); v && *v) return StripSeparator(v);
    const char* home = std::getenv("HOME");
    return StripSeparator(std::string(home && *home ? home : ".") + "/" + homeSub);
}

// Date and time `ms` milliseconds after t.
platform::LocalTime AddMs(const platform::LocalTime& t, uint64_t ms) {
    using namespace std::chrono;
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                             day{static_cast<unsigned>(t.day)}};
    sys_time<milliseconds> tp = sys_days{ymd} + hours{t.hour} + minutes{t.minute} + seconds{t.second} +
                                milliseconds{t.millisecond} + milliseconds{ms};
    const sys_days d = floor<days>(tp);
    const year_month_day out{d};
    hh_mm_ss<milliseconds> hms{tp - d};
    platform::LocalTime r;
    r.year = static_cast<int>(out.year());
    r.month = static_cast<int>(static_cast<unsigned>(out.month()));
    r.day = static_cast<int>(static_cast<unsigned>(out.day()));
    r.hour = static_cast<int>(hms.hours().count());
    r.minute = static_cast<int>(hms.minutes().count());
    r.second = static_cast<int>(hms.seconds().count());
    r.millisecond = static_cast<int>(hms.subseconds().count());
    return r;
}

}  // namespace

namespace platform {

bool CreateMainWindow(int width, int height) {
    S().windowCreated = true;
    S().windowWidth = width;
    S().windowHeight = height;
    return true;
}

void SetCaption(const std::string& caption) { S().caption = caption; }
std::string Caption() { return S().caption; }
void ShowMainWindow() { S().windowShown = true; }

void PumpMessages() {
    State& s = S();
    RenderIfDirty();
    ++s.clock;
    ++s.pumps;
    while (!s.keyEvents.empty() && Due(s.keyEvents.front().at, s.clock)) {
        const ScheduledKey e = s.keyEvents.front();
        s.keyEvents.erase(s.keyEvents.begin());
        Apply(e.code, e.down);
    }
    if (s.lossArmed && Due(s.lossAt, s.clock)) {
        s.lossArmed = false;
        s.audioOpen = false;
        s.recovery.Lost(s.clock, sound_device::Mix);
    }
    // The audio output plays this millisecond: 22.05 frames, the remainder carried.
    s.mixRemainder += sound_device::kDeviceRate;
    const int frames = static_cast<int>(s.mixRemainder / 1000);
    s.mixRemainder %= 1000;
    int16_t out[2 * (sound_device::kDeviceRate / 1000 + 1)] = {};
    if (s.recovery.IsLost()) {
        // Gone: the same keeping as the sdl backend's, heard as silence.
        if (s.recovery.Tick(s.clock) && !s.audioFails) {
            s.recovery.Reopened();
            s.audioOpen = true;
            ++s.audioOpens;
        }
    } else {
        sound_device::Mix(out, frames);
    }
    if (s.capture) s.captured.insert(s.captured.end(), out, out + frames * 2);
    vplat::TickSystemSpeech(s.clock);
    if (s.closeArmed && Due(s.closeAt, s.clock)) {
        s.closeArmed = false;
        if (s.displayLost) {
            // As the sdl backend ends inside Xlib: the last files only, no code of the game.
            platform::WriteLastFiles(s.lastFiles);
            EndProgram(1);
        }
        if (CloseHook hook = s.closeHook) {
            s.closeHook = nullptr;
            hook();
        }
        EndProgram(0);
    }
}

// Time moves by pumps alone here, so a deadline changes nothing; it is counted for tests.
void WakeBy(uint32_t) { ++S().wakeAsked; }

void ServeMessages() { PumpMessages(); }

uint32_t TickCount() { return S().clock; }

bool InitKeyboard() { return !S().keyboardFails; }

int ReadKeyEvents(KeyEvent* out, int max) {
    State& s = S();
    if (s.keyboardFails) return -1;
    return s.keys.Take(out, max);
}

// The virtual output plays the mixer every millisecond whether opened or not (see
// PumpMessages), so the pull given here is the mixer it already plays.
bool OpenAudio(AudioPull, std::string& error) {
    if (S().audioFails) {
        error = "No audio output device is available";
        return false;
    }
    S().audioOpen = true;
    ++S().audioOpens;
    return true;
}

// No pump sleeps here: a sound's end needs no wake.
void WakeFromAudio() {}

void ShowMessage(const std::string& text, const std::string& title) {
    S().messages.push_back({S().clock, text, title});
    std::cerr << title << ": " << text << std::endl;
}

bool ShowStartFailure(const std::string&, const std::string&) { return false; }

std::string ReinstallAdvice() { return "Install the game again."; }

void SetClipboardText(const std::string& text) { S().clipboard = text; }
std::string ClipboardText() { return S().clipboard; }

void EndProgram(int code) { throw vplat::ProgramEnded{code}; }

void SetCloseHook(CloseHook hook) { S().closeHook = hook; }

// Nothing here fails on its own.
void SetFailureLog(const std::string&) {}

void SetLastFiles(std::vector<LastFile> files) { S().lastFiles = std::move(files); }

LocalTime Now() { return AddMs(S().now, S().pumps); }

uint32_t RandomSeed() { return S().seed; }

std::string ProgramFolder() {
    if (!S().programFolder.empty()) return S().programFolder;
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : StripSeparator(common::Utf8FromPath(cwd));
}

std::string ConfigFolder() {
    return S().configFolder.empty() ? EnvFolder("XDG_CONFIG_HOME", ".config") : S().configFolder;
}

std::string DataFolder() {
    return S().dataFolder.empty() ? EnvFolder("XDG_DATA_HOME", ".local/share") : S().dataFolder;
}

std::string RuntimeFolder() {
    if (const char* v = std::getenv("XDG_RUNTIME_DIR"); v && *v) return StripSeparator(v);
    std::error_code ec;
    const auto tmp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : StripSeparator(common::Utf8FromPath(tmp));
}

bool ClaimSingleInstance(const std::string& name) { return S().instances.insert(name).second; }

void RaiseRunningInstance(const std::string& name) {
    if (S().instances.count(name)) ++S().raiseRequests;
}

}  // namespace platform

namespace vplat {

void Reset() {
    State& s = S();
    const std::string program = s.programFolder, config = s.configFolder, data = s.dataFolder;
    s = State{};
    s.programFolder = program;
    s.configFolder = config;
    s.dataFolder = data;
    sound_device::ReleaseAll();
    sound_device::SetTraceHook(RecordSound);
    (void)gHookInstalled;
    ResetDisplay();
    ResetSystemSpeech();
}

void SetProgramFolder(const std::string& folder) { S().programFolder = StripSeparator(folder); }
void SetConfigFolder(const std::string& folder) { S().configFolder = StripSeparator(folder); }
void SetDataFolder(const std::string& folder) { S().dataFolder = StripSeparator(folder); }

void SetNow(const platform::LocalTime& t) {
    S().now = t;
    S().pumps = 0;
}

void SetSeed(uint32_t seed) { S().seed = seed; }
void SetClock(uint32_t ms) { S().clock = ms; }
uint32_t Clock() { return S().clock; }

void KeyDown(uint8_t code, uint32_t at) { Schedule(code, true, at); }
void KeyUp(uint8_t code, uint32_t at) { Schedule(code, false, at); }

void Tap(uint8_t code, uint32_t at, uint32_t hold) {
    Schedule(code, true, at);
    Schedule(code, false, at + hold);
}

uint32_t TapEvery(const std::vector<uint8_t>& keys, uint32_t at, uint32_t step) {
    uint32_t last = at;
    for (uint8_t key : keys) {
        Tap(key, at);
        last = at;
        at += step;
    }
    return last;
}

void SetKey(uint8_t code, bool down) { Apply(code, down); }
void ClearScheduledKeys() { S().keyEvents.clear(); }
size_t PendingKeyEvents() { return S().keyEvents.size(); }

void SetKeyboardFails(bool fails) { S().keyboardFails = fails; }
void SetAudioFails(bool fails) { S().audioFails = fails; }

void RemoveAudioDeviceAt(uint32_t at) {
    S().lossArmed = true;
    S().lossAt = at;
}

int AudioOpens() { return S().audioOpens; }

void CloseWindowAt(uint32_t at) {
    S().closeArmed = true;
    S().closeAt = at;
    S().displayLost = false;
}

void LoseDisplayAt(uint32_t at) {
    CloseWindowAt(at);
    S().displayLost = true;
}

const std::vector<SoundEvent>& SoundTrace() { return S().trace; }
void ClearSoundTrace() { S().trace.clear(); }
const std::vector<Message>& Messages() { return S().messages; }

void CaptureAudio(bool on) { S().capture = on; }
const std::vector<int16_t>& CapturedAudio() { return S().captured; }
void ClearCapturedAudio() { S().captured.clear(); }

bool InstanceClaimed(const std::string& name) { return S().instances.count(name) != 0; }
void ReleaseInstance(const std::string& name) { S().instances.erase(name); }
int RaiseRequests() { return S().raiseRequests; }

bool WindowCreated() { return S().windowCreated; }
bool WindowShown() { return S().windowShown; }
bool AudioOpened() { return S().audioOpen; }

}  // namespace vplat
