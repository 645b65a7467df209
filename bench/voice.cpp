// From a key to the text handed to the system speech, inside the game (the goal: at most
// 10 ms). The virtual backend stands for the host, so the figures are the game's own: the
// speech library's socket write and the daemon come after the handover.
//  - BM_KeyToText: CPU time of a menu step with the system voice: the key polled (which
//    cuts the speech), the menu's key test, the screen's caption, the duck of the menu
//    loop and the words handed over.
//  - BM_MenuWaitsBeforeText: the game's own waits between the key and the handover, in
//    milliseconds of the game's clock, over Down x3 at 8 a second in the real menu loop
//    (counter "wait_ms_max"; the real backend sleeps these, the virtual one counts them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/playback.h"
#include "audio/sound_device.h"
#include "audio/voice.h"
#include "common/options.h"
#include "input/keyboard.h"
#include "menus/menu.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/virtual/virtual_speech.h"

namespace {

using common::keys::Down;

void SystemVoiceUp() {
    vplat::Reset();
    common::ResetKeyState();
    common::SystemVoice = true;
    common::StartSystemVoice();
    // A menu loop to duck, as in the game.
    sound_device::SoundBuffer loop = 0;
    sound_device::Error err;
    std::vector<int16_t> pcm(2 * 22050, 100);
    sound_device::CreateEmpty(loop, static_cast<uint32_t>(pcm.size() * 2), {2, 22050}, "menuloop", err);
    sound_device::Write(loop, reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2);
    sound_device::Play(loop, true);
    common::MenuLoop = loop;
}

void BM_KeyToText(benchmark::State& state) {
    SystemVoiceUp();
    const std::string title = "system\\menu\\main\\title.wav";
    const std::string items[] = {"system\\menu\\main\\item1.wav", "system\\menu\\main\\item2.wav"};
    int64_t n = 0;
    for (auto _ : state) {
        vplat::SetKey(Down, true);
        common::PollKeyboard();
        if (common::KeyPressed(Down, common::keys::K)) {
            const std::string& item = items[n & 1];
            menu::ShowMenuOnScreen(title, item);
            menu::DuckMenuLoop();
            benchmark::DoNotOptimize(common::SpeakWords(item, false));
        }
        state.PauseTiming();
        menu::RestoreMenuLoop();
        vplat::SetKey(Down, false);
        common::PollKeyboard();
        if (++n % 4096 == 0) SystemVoiceUp();  // the virtual log stays small
        state.ResumeTiming();
    }
    if (vplat::SystemSpeechLog().empty() && n > 0) state.SkipWithError("nothing was handed to the speech");
    common::SystemVoice = false;
    common::StartSystemVoice();
}
BENCHMARK(BM_KeyToText)->Unit(benchmark::kMicrosecond);

void BM_MenuWaitsBeforeText(benchmark::State& state) {
    uint32_t worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SystemVoiceUp();
        vplat::SetSystemSpeechPace(100);
        const uint32_t t = 2000;
        for (uint32_t i = 0; i < 3; ++i) vplat::Tap(Down, t + 125 * i, 40);
        vplat::Tap(common::keys::Escape, t + 3000);
        state.ResumeTiming();
        menu::RunMenu("system\\menu\\main", 8, 0);
        state.PauseTiming();
        const auto& log = vplat::SystemSpeechLog();
        for (size_t i = 0; i < 3 && log.size() >= 3; ++i) {
            const uint32_t key = t + 125 * static_cast<uint32_t>(i);
            const uint32_t said = log[log.size() - 3 + i].time;
            worst = std::max(worst, said - key);
        }
        if (log.size() < 5) state.SkipWithError("the menu did not speak the three items");
        state.ResumeTiming();
    }
    state.counters["wait_ms_max"] = worst;
    common::SystemVoice = false;
    common::StartSystemVoice();
}
BENCHMARK(BM_MenuWaitsBeforeText)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
