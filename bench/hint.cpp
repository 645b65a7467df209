// How long the hint key keeps the player waiting: FindHint on the first puzzles of the
// book's hardest levels, 9x9 and 16x16, from the puzzle as served (the longest way to the
// first fillable cell) and half solved. Each time is the thread's CPU time, the best of
// the benchmark's iterations.
// Counters: median_ms, worst_ms, puzzles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"

namespace {

const std::filesystem::path kBook =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "tavimo.dat";

// The first count puzzles of a section, in cell-number order ("0" empty).
std::vector<std::string> Section(const std::string& name, size_t count) {
    std::ifstream in(kBook);
    std::vector<std::string> out;
    std::string line;
    bool inside = false;
    while (std::getline(in, line) && out.size() < count) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + name + "]";
            continue;
        }
        const size_t eq = line.find('=');
        if (!inside || eq == std::string::npos) continue;
        std::string p = line.substr(eq + 1);
        for (char& c : p) c = c == 'x' ? '0' : "123456789ABCDEFG"[c - 'H'];
        out.push_back(p);
    }
    return out;
}

double CpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Load(int16_t box, const std::string& cells) {
    sudoku::BoxSize = box;
    sudoku::SetupGrid();
    puzzler::PuzzleCells.assign(cells.size() + 1, "0");
    for (size_t n = 1; n <= cells.size(); ++n) puzzler::PuzzleCells[n] = std::string(1, cells[n - 1]);
    mainGame::PlayerCells = puzzler::PuzzleCells;
}

void Hint(benchmark::State& state, const std::string& section, int16_t box, bool halfSolved) {
    const std::vector<std::string> puzzles = Section(section, 10);
    std::vector<double> best(puzzles.size(), 1e18);
    for (auto _ : state) {
        for (size_t i = 0; i < puzzles.size(); ++i) {
            Load(box, puzzles[i]);
            if (halfSolved) {
                // Half of the cells the hints lead to, filled in as the player would.
                for (int k = 0, open = static_cast<int>(std::count(puzzles[i].begin(), puzzles[i].end(), '0')); k < open / 2; ++k) {
                    const mainGame::HintResult h = mainGame::FindHint();
                    if (h.kind != mainGame::HintResult::Step) break;
                    mainGame::PlayerCells[h.cell] = std::string(1, h.symbol);
                }
            }
            const double t0 = CpuMs();
            benchmark::DoNotOptimize(mainGame::FindHint());
            best[i] = std::min(best[i], CpuMs() - t0);
        }
    }
    std::sort(best.begin(), best.end());
    state.counters["median_ms"] = best[best.size() / 2];
    state.counters["worst_ms"] = best.back();
    state.counters["puzzles"] = static_cast<double>(best.size());
}

}  // namespace

BENCHMARK_CAPTURE(Hint, book_9x9_hardest_start, std::string("3Hardest"), 3, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Hint, book_9x9_hardest_half, std::string("3Hardest"), 3, true)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Hint, book_16x16_hardest_start, std::string("4Hardest"), 4, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Hint, book_16x16_hardest_half, std::string("4Hardest"), 4, true)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
