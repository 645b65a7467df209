// The mixing sound device: any number of buffers, each playing once or looping with its
// own volume (hundredths of a dB) and pan, resampled to the device rate and summed.
// The same code runs under both platform backends; only who pulls Mix differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sound_device {

// A handle to one loaded sound; 0 holds nothing.
using SoundBuffer = int32_t;

constexpr int kDeviceRate = platform::kAudioRate;
constexpr int32_t kStatusPlaying = 1;
constexpr int32_t kStatusLooping = 4;
constexpr int32_t kVolumeFull = 0;
constexpr int32_t kVolumeSilent = -10000;
// Every jump in what a sound contributes (a stop, a release, a cut, a volume or pan change,
// a new position) is spread over this many frames (4 ms), so the output never clicks.
constexpr int kRampFrames = 88;

struct Error {
    int32_t number = 0;
    std::string description;
};

struct PcmFormat {
    uint16_t channels = 1;        // 1 or 2
    uint32_t sampleRate = 22050;  // 16 bits per sample always
};

// Opens the output through the platform. False with err filled when it cannot.
bool Open(Error& err);

// Reads a 16-bit PCM WAV file into a new buffer stored in out (out is overwritten, not
// released: the caller releases what it held). False with err filled for a missing,
// truncated or non-16-bit-PCM file.
bool CreateFromFile(SoundBuffer& out, const std::string& path, Error& err);
// The same from a WAV file's bytes already read (an archive's entry); name is for the trace
// and the messages.
bool CreateFromBytes(SoundBuffer& out, const std::vector<uint8_t>& bytes, const std::string& name, Error& err);
// A new silent buffer of `bytes` bytes of the given format (rounded down to whole frames).
// name is recorded for the trace (the archive entry's name).
bool CreateEmpty(SoundBuffer& out, uint32_t bytes, PcmFormat fmt, const std::string& name,
                 Error& err);
// Fills the buffer from data (as many bytes as the buffer holds, at most `bytes`).
void Write(SoundBuffer b, const uint8_t* data, size_t bytes);

void Play(SoundBuffer b, bool looping);
// Stop, Release and SetPosition take effect at once for status and position; what was
// sounding fades out over kRampFrames in the mixer.
void Stop(SoundBuffer b);                 // harmless on a stopped buffer; position kept
void SetPosition(SoundBuffer b, uint32_t byteOffset);
void SetVolume(SoundBuffer b, int32_t hundredthsDb);   // clamped to -10000..0; ramped
int32_t GetVolume(SoundBuffer b);                       // exactly the value last set
void SetPan(SoundBuffer b, int32_t pan);                // -10000 left .. +10000 right
int32_t GetPan(SoundBuffer b);
// 0 stopped or finished, 1 playing once, 1|4 looping.
int32_t GetStatus(SoundBuffer b);
// Silences at once and frees the slot; b becomes 0. Harmless on 0.
void Release(SoundBuffer& b);
std::string Name(SoundBuffer b);
uint32_t SizeBytes(SoundBuffer b);
PcmFormat Format(SoundBuffer b);
int ActiveBuffers();
// Drops every buffer (tests).
void ReleaseAll();

// Called by the audio output: writes `frames` interleaved stereo frames at kDeviceRate.
// Never allocates.
void Mix(int16_t* out, int frames);

// Called from Mix (the audio thread) after a block in which a sound played once reached its
// end, so that a thread asleep until that sound is over wakes. Must not block or allocate.
using EndHook = void (*)();
void SetEndHook(EndHook hook);

// Every call above is reported to the hook when one is set (the virtual platform records
// them). op names are those of vplat::SoundEvent.
using TraceHook = void (*)(const char* op, SoundBuffer b, const std::string& name, int32_t value);
void SetTraceHook(TraceHook hook);

}  // namespace sound_device
