// Test control of the virtual backend: a virtual clock, scripted keys, recorded sounds,
// messages and clipboard. Time moves only through platform::PumpMessages (1 ms a call).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace vplat {

// Thrown by platform::EndProgram so a test can catch the end of the program.
struct ProgramEnded {
    int code;
};

// One call into the sound device, recorded with the virtual time it happened at.
// op: "create" (from a file or an archive entry; name is the file path or entry name),
// "play", "loop", "stop", "position", "volume", "pan", "release", "write".
struct SoundEvent {
    uint32_t time;
    std::string op;
    int32_t buffer;
    std::string name;
    int32_t value;
};

struct Message {
    uint32_t time;
    std::string text;
    std::string title;
};

// Back to a fresh state: clock at 0, no keys down or scheduled, traces, messages and
// clipboard cleared, the mixer emptied, audio and keyboard working, seed 1, date
// 2007-12-14 12:07:00, the program folder left as it was.
void Reset();

void SetProgramFolder(const std::string& folder);
void SetConfigFolder(const std::string& folder);
void SetDataFolder(const std::string& folder);
// platform::Now() reads this date plus one millisecond for every pump since it was set
// (SetClock does not move it).
void SetNow(const platform::LocalTime& t);
void SetSeed(uint32_t seed);
void SetClock(uint32_t ms);
uint32_t Clock();

// Keys by set-1 code. A scheduled event is applied by the first PumpMessages at or after
// its time.
void KeyDown(uint8_t code, uint32_t at);
void KeyUp(uint8_t code, uint32_t at);
// Down at `at`, up at `at + hold`.
void Tap(uint8_t code, uint32_t at, uint32_t hold = 30);
// A player's key script: the keys tapped one every `step` ms from `at`. Returns when the
// last one is pressed.
uint32_t TapEvery(const std::vector<uint8_t>& keys, uint32_t at, uint32_t step);
// Immediate, without waiting for a pump.
void SetKey(uint8_t code, bool down);
void ClearScheduledKeys();
size_t PendingKeyEvents();

// A failing keyboard fails InitKeyboard and every ReadKeyboard; a failing audio output
// fails OpenAudio. The mixer still plays 1 ms a pump either way, so sounds end on time.
void SetKeyboardFails(bool fails);
void SetAudioFails(bool fails);
// The audio output goes away at that time (a headset unplugged); it comes back at the
// first retry after SetAudioFails(false). AudioOpens counts successful opens.
void RemoveAudioDeviceAt(uint32_t at);
int AudioOpens();
// Make the window closed by the user at the given time (PumpMessages then ends the program).
void CloseWindowAt(uint32_t at);
// The display's connection lost at the given time: as the sdl backend does then, only the
// last files the game keeps current (platform::SetLastFiles) are written, and PumpMessages
// ends the program with exit 1 without running the close hook.
void LoseDisplayAt(uint32_t at);

const std::vector<SoundEvent>& SoundTrace();
void ClearSoundTrace();
const std::vector<Message>& Messages();

// Mixed output, interleaved stereo at the device rate, captured while enabled.
void CaptureAudio(bool on);
const std::vector<int16_t>& CapturedAudio();
void ClearCapturedAudio();

// Single-instance claims made in this process (names), and raise requests received.
bool InstanceClaimed(const std::string& name);
void ReleaseInstance(const std::string& name);
int RaiseRequests();

// What the program did with its window and audio output since the last Reset.
bool WindowCreated();
bool WindowShown();
bool AudioOpened();

}  // namespace vplat
