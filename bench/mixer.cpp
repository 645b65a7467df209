// Cost of one audio callback: Mix of 256 frames with 1, 8 and 32 sounds playing, half of
// them at the device rate and half needing resampling (11025 Hz mono, 44100 Hz stereo).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/sound_device.h"

namespace {

sound_device::SoundBuffer MakeTone(uint16_t channels, uint32_t rate, double hz) {
    const uint32_t frames = rate;  // one second
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            pcm[static_cast<size_t>(i) * channels + c] =
                static_cast<int16_t>(3000 * std::sin(2 * M_PI * hz * i / rate));
    sound_device::SoundBuffer b = 0;
    sound_device::Error err;
    if (!sound_device::CreateEmpty(b, static_cast<uint32_t>(pcm.size() * 2), {channels, rate}, "tone", err))
        return 0;
    sound_device::Write(b, reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2);
    return b;
}

void BM_Mix256(benchmark::State& state) {
    sound_device::ReleaseAll();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        sound_device::SoundBuffer b;
        switch (i % 4) {
            case 0: b = MakeTone(1, 22050, 440 + i); break;
            case 1: b = MakeTone(1, 11025, 300 + i); break;
            case 2: b = MakeTone(2, 22050, 500 + i); break;
            default: b = MakeTone(2, 44100, 200 + i); break;
        }
        sound_device::SetVolume(b, -300 * (i % 5));
        sound_device::SetPan(b, (i % 3 - 1) * 4000);
        sound_device::Play(b, true);
    }
    // Some idle buffers too, as the game keeps its standard sounds loaded.
    for (int i = 0; i < 40; ++i) MakeTone(1, 22050, 100);
    int16_t out[256 * 2];
    for (auto _ : state) {
        sound_device::Mix(out, 256);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 256);
    state.counters["playing"] = n;
    sound_device::ReleaseAll();
}

}  // namespace

BENCHMARK(BM_Mix256)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK_MAIN();
