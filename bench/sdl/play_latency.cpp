// The play loop on the real sdl backend, headless (SDL's dummy drivers unless
// SDL_VIDEODRIVER or SDL_AUDIODRIVER say otherwise):
//  - MoveToCellSound: from a move key entering SDL's queue, at a random moment, to the
//    first non-silent block of the new cell's sound leaving the mixer, through the play
//    loop (WaitForKeys, HandleGameKeys: PollActions, the move, AnnounceCursor, SayCell,
//    PlayPakSound from the archive) and the audio thread's pull. Reported time = mean
//    latency; counters p50/p95/max in ms, and the device buffer's length.
//  - PlayLoopCpu: CPU time of the whole process (all threads) per second of wall time
//    while the play loop waits for keys with the theme loop playing; Arg 1 is a timed
//    game (clock ticking, score every pass). SleepFloorCpu is the machine's floor: the
//    same 1 ms sleeps with nothing else done.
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

#include "app/app.h"
#include "store/settings.h"
#include "audio/modPAK.h"
#include "audio/pak_format.h"
#include "audio/playback.h"
#include "audio/sound_device.h"
#include "book/puzzler.h"
#include "common/wav.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBufferFrames = 256;
const char* kArchive = "bench-play.des";
const char* kClockFile = "bench-play-clock.wav";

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

std::vector<uint8_t> Wav(int ms, int channels) {
    std::vector<uint8_t> samples;
    const int frames = 22050 * ms / 1000;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const int16_t s = static_cast<int16_t>(6000 * std::sin(0.2 * f) + (f == 0 ? 3000 : 0));
            samples.push_back(static_cast<uint8_t>(s));
            samples.push_back(static_cast<uint8_t>(s >> 8));
        }
    return wav::Plain(static_cast<uint16_t>(channels), 22050, samples.data(), samples.size());
}

// A one-theme archive (cells of 15 ms, so each has ended before the next trial, and a
// loop) and a clock sound, in the program folder under names of their own.
bool WriteSounds() {
    std::vector<pakfmt::Item> items;
    for (char c : std::string("0123456789")) {
        std::vector<uint8_t> w = Wav(15, 1);
        w.resize(w.size() + pakfmt::kTailPadding, 0);
        items.push_back({std::string("numbers/") + c + ".wav", w});
    }
    std::vector<uint8_t> loop = Wav(1000, 2);
    loop.resize(loop.size() + pakfmt::kTailPadding, 0);
    items.push_back({"numbers/loop.wav", loop});
    std::vector<uint8_t> pak;
    std::string error;
    if (!pakfmt::BuildPak(items, pak, error)) {
        std::fprintf(stderr, "archive: %s\n", error.c_str());
        return false;
    }
    const std::string folder = platform::ProgramFolder();
    std::ofstream(folder + "/" + kArchive, std::ios::binary).write(reinterpret_cast<const char*>(pak.data()),
                                                                   static_cast<std::streamsize>(pak.size()));
    const std::vector<uint8_t> clock = Wav(500, 1);
    std::ofstream(folder + "/" + kClockFile, std::ios::binary).write(reinterpret_cast<const char*>(clock.data()),
                                                                     static_cast<std::streamsize>(clock.size()));
    return true;
}

void RemoveSounds() {
    std::error_code ec;
    fs::remove(platform::ProgramFolder() + "/" + kArchive, ec);
    fs::remove(platform::ProgramFolder() + "/" + kClockFile, ec);
}

// An empty 9x9 grid in advanced mode (moves speak the cell only), as RunGame leaves it.
void SetUpGame() {
    sudoku::BoxSize = 3;
    sudoku::SetupGrid();
    puzzler::PuzzleCells.assign(82, "0");
    mainGame::PlayerCells = puzzler::PuzzleCells;
    mainGame::CursorX = mainGame::CursorY = 0;
    mainGame::CurrentRegion = mainGame::LastRegion = mainGame::RegionOf(0, 0);
    mainGame::GameRunning = true;
    mainGame::SolutionView = false;
    common::AdvancedMode = true;
    common::CurrentTheme = "numbers/";
    modPAK::LoadPakSound(mainGame::EntryMarker, "numbers/0.wav", 22050, 1);
    modPAK::LoadPakSound(mainGame::ThemeLoop, "numbers/loop.wav", 22050, 2);
    common::CreateSoundBuffer(mainGame::ClockSound, kClockFile);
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

// One pass of the play loop, as PlayGame runs it.
void PlayPass(bool timed) {
    common::WaitForKeys();
    if (timed) {
        mainGame::ClockTick();
        mainGame::UpdateScore();
    }
    mainGame::HandleGameKeys();
}

void PlayFor(int ms) {
    const uint32_t t0 = platform::TickCount();
    while (platform::TickCount() - t0 < static_cast<uint32_t>(ms)) PlayPass(false);
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1) + 0.5)];
}

void MoveToCellSound(benchmark::State& state) {
    SetUpGame();  // the theme loop stays off: the first non-silent block is the cell
    platform::sdl::SetMixObserver(WatchMix);
    std::mt19937 rng(7);
    std::vector<double> latencies;
    bool down = true;
    for (auto _ : state) {
        PlayFor(60);  // the previous cell has left the output
        gFirstSoundNs = 0;
        gKeyDownNs = 0;
        const SDL_Scancode key = down ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP;
        down = !down;
        const int delayUs = std::uniform_int_distribution<int>(2000, 20000)(rng);
        std::thread presser([delayUs, key] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            gKeyDownNs = NowNs();
            PushKey(key, true);
        });
        const int64_t giveUp = NowNs() + 2000000000;
        while (gFirstSoundNs.load() == 0 && NowNs() < giveUp) PlayPass(false);
        presser.join();
        PushKey(key, false);
        if (gFirstSoundNs.load() == 0) {
            state.SkipWithError("no cell sound reached the output");
            break;
        }
        const double seconds = (gFirstSoundNs.load() - gKeyDownNs.load()) / 1e9;
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1000);
    }
    platform::sdl::SetMixObserver(nullptr);
    if (latencies.empty()) return;
    state.counters["p50_ms"] = Percentile(latencies, 0.5);
    state.counters["p95_ms"] = Percentile(latencies, 0.95);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
    state.counters["buffer_ms"] = kBufferFrames * 1000.0 / sound_device::kDeviceRate;
}
BENCHMARK(MoveToCellSound)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void PlayLoopCpu(benchmark::State& state) {
    const bool timed = state.range(0) != 0;
    SetUpGame();
    sound_device::Play(mainGame::ThemeLoop, true);
    if (timed) {
        common::DifficultyLevel = 0;
        mainGame::SetTimeLimit();
        mainGame::StartTick = static_cast<int32_t>(platform::TickCount());
        sound_device::Play(mainGame::ClockSound, true);
    }
    double cpuShare = 0;
    int64_t passes = 0;
    for (auto _ : state) {
        const int64_t wall0 = NowNs(), cpu0 = ProcessCpuNs();
        int64_t n = 0;
        while (NowNs() - wall0 < 3000000000) {
            PlayPass(timed);
            ++n;
        }
        const int64_t wall = NowNs() - wall0, cpu = ProcessCpuNs() - cpu0;
        cpuShare = 100.0 * static_cast<double>(cpu) / static_cast<double>(wall);
        passes = n * 1000000000 / wall;
    }
    sound_device::Stop(mainGame::ThemeLoop);
    sound_device::Stop(mainGame::ClockSound);
    state.counters["cpu_percent_of_core"] = cpuShare;
    state.counters["passes_per_s"] = static_cast<double>(passes);
}
BENCHMARK(PlayLoopCpu)->Arg(0)->Arg(1)->ArgName("timed")->Iterations(1)->Unit(benchmark::kMillisecond);

void SleepFloorCpu(benchmark::State& state) {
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
BENCHMARK(SleepFloorCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    if (!WriteSounds()) return 1;
    if (!modPAK::OpenPak(kArchive)) {
        RemoveSounds();
        return 1;
    }
    std::printf("video %s, audio %s\n", SDL_GetCurrentVideoDriver(), SDL_GetCurrentAudioDriver());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveSounds();
    return 0;
}
