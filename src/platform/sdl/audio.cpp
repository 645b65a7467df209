// The audio output: an SDL device whose callback pulls the mixer.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/audio_recovery.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kBufferFrames = 256;  // about 11.6 ms at 22050 Hz

SDL_AudioDeviceID gDevice = 0;
// What the device pulls: the mixer given at open.
std::atomic<platform::AudioPull> gPull{nullptr};
platform::AudioRecovery gRecovery;

// The default output, pulling the mixer; 0 with SDL's reason when it cannot be had.
SDL_AudioDeviceID OpenDefaultDevice();
std::atomic<platform::sdl::MixObserver> gObserver{nullptr};

void SDLCALL Pull(void*, Uint8* stream, int len) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    int frames = len / static_cast<int>(2 * sizeof(int16_t));
    if (platform::AudioPull pull = gPull.load(std::memory_order_acquire)) pull(samples, frames);
    if (platform::sdl::MixObserver observer = gObserver.load(std::memory_order_acquire))
        observer(samples, frames);
}

}  // namespace

namespace platform::sdl {

using platform::kLongestSleep;

void CloseAudio() {
    if (!gDevice) return;
    SDL_CloseAudioDevice(gDevice);  // waits for a callback in progress
    gDevice = 0;
}

void SetMixObserver(MixObserver observer) { gObserver.store(observer, std::memory_order_release); }

void AudioDeviceRemoved(uint32_t which) {
    if (!gDevice || which != gDevice) return;
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    std::fprintf(stderr, "tavimo: the sound output went away; trying it again every second\n");
    gRecovery.Lost(platform::TickCount(), gPull.load(std::memory_order_acquire));
}

uint32_t KeepAudio() {
    if (!gRecovery.IsLost()) return kLongestSleep;
    if (gRecovery.Tick(platform::TickCount())) {
        gDevice = OpenDefaultDevice();
        if (gDevice) {
            gRecovery.Reopened();
            std::fprintf(stderr, "tavimo: the sound output is back\n");
        }
    }
    return gRecovery.IsLost() ? platform::AudioRecovery::kLostSleepMs : kLongestSleep;
}

}  // namespace platform::sdl

namespace platform {

void WakeFromAudio() { sdl::PostWake(); }

bool OpenAudio(AudioPull pull, std::string& error) {
    gPull.store(pull, std::memory_order_release);
    if (gDevice) return true;
    if (sdl::InitSubsystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    sdl::RegisterShutDown();
    sdl::PrepareWakes();
    gDevice = OpenDefaultDevice();
    if (!gDevice) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace platform

namespace {

SDL_AudioDeviceID OpenDefaultDevice() {
    SDL_AudioSpec want{};
    want.freq = platform::kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = Pull;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our format to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device) SDL_PauseAudioDevice(device, 0);
    return device;
}

}  // namespace
