// The audio output: an SDL device whose callback pulls the mixer.
#include <SDL.h>

#include <atomic>
#include <string>

#include "audio/sound_device.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kBufferFrames = 256;  // about 11.6 ms at 22050 Hz

SDL_AudioDeviceID gDevice = 0;
std::atomic<platform::sdl::MixObserver> gObserver{nullptr};

void SDLCALL Pull(void*, Uint8* stream, int len) {
    auto* samples = reinterpret_cast<int16_t*>(stream);
    int frames = len / static_cast<int>(2 * sizeof(int16_t));
    sound_device::Mix(samples, frames);
    if (platform::sdl::MixObserver observer = gObserver.load(std::memory_order_acquire))
        observer(samples, frames);
}

}  // namespace

namespace platform::sdl {

void CloseAudio() {
    if (!gDevice) return;
    SDL_CloseAudioDevice(gDevice);  // waits for a callback in progress
    gDevice = 0;
}

void SetMixObserver(MixObserver observer) { gObserver.store(observer, std::memory_order_release); }

}  // namespace platform::sdl

namespace platform {

bool OpenAudio(std::string& error) {
    if (gDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    sdl::RegisterShutDown();
    sdl::PrepareWakes();
    sound_device::SetEndHook(sdl::PostWake);
    SDL_AudioSpec want{};
    want.freq = sound_device::kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = Pull;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our format to whatever the hardware wants.
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!gDevice) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

}  // namespace platform
