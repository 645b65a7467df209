// The cost of one drawing of the main window on the real sdl backend (SDL's dummy video
// unless SDL_VIDEODRIVER says otherwise): a full 9x9 or 16x16 grid, half given, half
// entered, redrawn after each cursor move, at the window sizes named. A move is drawn once,
// in the pump after its sound has started, so this is time the game thread spends between
// two key reads, not added to the delay of a sound.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

platform::GridView FullGrid(int box) {
    const int side = box * box;
    const std::string symbols = "123456789ABCDEFG";
    platform::GridView g;
    g.boxSize = box;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            g.cells += symbols[static_cast<size_t>((x + box * (y % box) + y / box) % side)];
            g.givens += (x + y) % 2 ? '.' : 'g';
        }
    }
    return g;
}

void DrawAfterMove(benchmark::State& state) {
    const int box = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    SDL_SetWindowSize(platform::sdl::MainWindow(), width, width * 3 / 4);
    platform::PumpMessages();
    platform::GridView g = FullGrid(box);
    int move = 0;
    for (auto _ : state) {
        g.cursorX = move % (box * box);
        ++move;
        platform::ShowGrid(g);
        platform::RenderIfDirty();
    }
}
BENCHMARK(DrawAfterMove)
    ->Args({3, 525})->Args({3, 1024})->Args({4, 525})->Args({4, 1024})
    ->ArgNames({"box", "width"})->Unit(benchmark::kMillisecond);

// The same calls with nothing changed: what every pump pays for the window.
void NothingChanged(benchmark::State& state) {
    platform::ShowGrid(FullGrid(3));
    platform::RenderIfDirty();
    const platform::GridView g = FullGrid(3);
    for (auto _ : state) {
        platform::ShowGrid(g);
        platform::RenderIfDirty();
    }
}
BENCHMARK(NothingChanged)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (!platform::CreateMainWindow(525, 240)) return 1;
    platform::SetCaption("bench");
    platform::ShowMainWindow();
    std::printf("video %s\n", SDL_GetCurrentVideoDriver());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
