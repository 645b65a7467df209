// The real sdl backend, headless (SDL's dummy video and audio drivers unless SDL_VIDEODRIVER
// or SDL_AUDIODRIVER say otherwise):
//  - KeyToSound: from a key event entering SDL's queue to the first non-silent block
//    leaving the mixer, through WaitForKeys (asleep until a key), PollKeyboard, KeyPressed,
//    PlaySoundNP and the audio thread's pull. Reported time = mean latency; counters p50/p95/max in ms.
//  - PumpLoopCpu: CPU time of the whole process (all threads) per second of wall time
//    while the program waits in a menu-style pump loop; with and without a sound looping.
//    SleepLoopCpu is the floor: the same 1 ms sleeps and nothing else (the cost of waking
//    up a thousand times a second on this machine).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/playback.h"
#include "audio/sound_device.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kBufferFrames = 256;
const char* kToneFile = "bench-key-tone.wav";

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

int64_t ProcessCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

std::atomic<int64_t> gKeyDownNs{0};
std::atomic<int64_t> gFirstSoundNs{0};

void WatchMix(const int16_t* samples, int frames) {
    if (gKeyDownNs.load() == 0 || gFirstSoundNs.load() != 0) return;
    for (int i = 0; i < frames * 2; ++i) {
        if (samples[i] != 0) {
            gFirstSoundNs.store(NowNs());
            return;
        }
    }
}

void WriteWav(const std::string& path, const std::vector<int16_t>& mono) {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const uint32_t bytes = static_cast<uint32_t>(mono.size() * 2);
    std::string wav = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                      le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(bytes);
    wav.append(reinterpret_cast<const char*>(mono.data()), bytes);
    std::ofstream(path, std::ios::binary) << wav;
}

void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.windowID = SDL_GetWindowID(platform::sdl::MainWindow());
    SDL_PushEvent(&e);
    // A real key wakes the sleeping program through the X connection; a pushed event has
    // no such way in, so it rings the wake-up the mixer uses.
    platform::sdl::PostWake();
}

// Pumps like the program's loops for ms milliseconds.
void PumpFor(int ms) {
    const uint32_t t0 = platform::TickCount();
    while (platform::TickCount() - t0 < static_cast<uint32_t>(ms)) {
        common::WaitForKeys();
        common::PollKeyboard();
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1) + 0.5)];
}

void KeyToSound(benchmark::State& state) {
    // 15 ms of a tone, so it has ended well before the next trial.
    std::vector<int16_t> tone(22050 * 15 / 1000);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(6000 * std::sin(i * 0.2));
    const std::string tonePath = platform::ProgramFolder() + "/" + kToneFile;
    WriteWav(tonePath, tone);
    platform::sdl::SetMixObserver(WatchMix);
    std::mt19937 rng(7);
    std::vector<double> latencies;
    for (auto _ : state) {
        PumpFor(60);  // the previous tone has left the output
        gFirstSoundNs = 0;
        gKeyDownNs = 0;
        // The key arrives at a random moment while the loop below is spinning.
        const int delayUs = std::uniform_int_distribution<int>(2000, 20000)(rng);
        std::thread presser([delayUs] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            gKeyDownNs = NowNs();
            PushKey(SDL_SCANCODE_SPACE, true);
        });
        const int64_t giveUp = NowNs() + 2000000000;
        while (gFirstSoundNs.load() == 0 && NowNs() < giveUp) {
            common::WaitForKeys();
            common::PollKeyboard();
            if (common::KeyPressed(common::keys::Space, 0)) common::PlaySoundNP(kToneFile, 0, false);
        }
        presser.join();
        PushKey(SDL_SCANCODE_SPACE, false);
        if (gFirstSoundNs.load() == 0) {
            state.SkipWithError("no sound reached the output");
            break;
        }
        const double seconds = (gFirstSoundNs.load() - gKeyDownNs.load()) / 1e9;
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1000);
    }
    platform::sdl::SetMixObserver(nullptr);
    std::filesystem::remove(tonePath);
    if (latencies.empty()) return;
    state.counters["p50_ms"] = Percentile(latencies, 0.5);
    state.counters["p95_ms"] = Percentile(latencies, 0.95);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
    state.counters["buffer_ms"] = kBufferFrames * 1000.0 / sound_device::kDeviceRate;
}
BENCHMARK(KeyToSound)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void PumpLoopCpu(benchmark::State& state) {
    const bool withLoop = state.range(0) != 0;
    sound_device::SoundBuffer loop = 0;
    if (withLoop) {
        // A stereo background like the menu loop, playing all along.
        std::vector<int16_t> samples(22050 * 2 * 2);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(3000 * std::sin(i * 0.01));
        sound_device::Error err;
        sound_device::CreateEmpty(loop, static_cast<uint32_t>(samples.size() * 2), {2, 22050}, "loop", err);
        sound_device::Write(loop, reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2);
        sound_device::Play(loop, true);
    }
    double cpuShare = 0;
    int64_t pumps = 0;
    for (auto _ : state) {
        const int64_t wall0 = NowNs(), cpu0 = ProcessCpuNs();
        int64_t n = 0;
        while (NowNs() - wall0 < 3000000000) {
            common::WaitForKeys();
            common::PollKeyboard();
            benchmark::DoNotOptimize(common::KeyPressed(common::keys::Escape, 0));
            ++n;
        }
        const int64_t wall = NowNs() - wall0, cpu = ProcessCpuNs() - cpu0;
        cpuShare = 100.0 * static_cast<double>(cpu) / static_cast<double>(wall);
        pumps = n * 1000000000 / wall;
    }
    if (loop) sound_device::Release(loop);
    state.counters["cpu_percent_of_core"] = cpuShare;
    state.counters["pumps_per_s"] = static_cast<double>(pumps);
}
// The machine's own floor: the same number of 1 ms sleeps with nothing else done.
void SleepLoopCpu(benchmark::State& state) {
    double cpuShare = 0;
    for (auto _ : state) {
        const int64_t wall0 = NowNs(), cpu0 = ProcessCpuNs();
        while (NowNs() - wall0 < 3000000000) {
            timespec ms{0, 1000000};
            nanosleep(&ms, nullptr);
        }
        cpuShare = 100.0 * static_cast<double>(ProcessCpuNs() - cpu0) / static_cast<double>(NowNs() - wall0);
    }
    state.counters["cpu_percent_of_core"] = cpuShare;
}
BENCHMARK(SleepLoopCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(PumpLoopCpu)->Arg(0)->Arg(1)->ArgName("sound_looping")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!platform::CreateMainWindow(525, 240)) return 1;
    platform::SetCaption("bench");
    platform::ShowMainWindow();
    std::string error;
    sound_device::SetEndHook(platform::WakeFromAudio);
    if (!platform::OpenAudio(sound_device::Mix, error)) {
        std::fprintf(stderr, "no audio: %s\n", error.c_str());
        return 1;
    }
    if (!platform::InitKeyboard()) return 1;
    std::printf("video %s, audio %s\n", SDL_GetCurrentVideoDriver(), SDL_GetCurrentAudioDriver());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
