// Solving time per puzzle: median and worst over whole sets, for easy, hard and 16x16
// public sets and for every puzzle of the shipped book (as stored and in a few disguises,
// since a served puzzle has its symbols renamed and its lines exchanged).
//
// Each puzzle's time is the thread's CPU time, the best of the benchmark's iterations,
// which keeps the figures steady on a shared machine; a time covers ClearGrid, the clues
// and SolvePuzzle.
// Counters: median_ms, worst_ms, mean_ms, solved (count), puzzles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/sudoku.h"

namespace {

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path();
const std::filesystem::path kSets = kRoot / ".." / "shared" / "puzzles";

// A puzzle in the engine's cell-number order ("0" empty) with its box size.
struct Puzzle {
    int16_t box;
    std::string cells;
};

// A row-by-row line ("." or "0" empty) to cell-number order.
Puzzle FromRows(const std::string& rows) {
    const int side = rows.size() == 256 ? 16 : 9;
    Puzzle p{static_cast<int16_t>(side == 16 ? 4 : 3), std::string(rows.size(), '0')};
    for (size_t i = 0; i < rows.size(); ++i) {
        const char c = rows[i] == '.' ? '0' : rows[i];
        p.cells[(i % side) * side + i / side] = c;
    }
    return p;
}

std::vector<Puzzle> ReadLines(const char* file) {
    std::ifstream in(kSets / file);
    std::vector<Puzzle> puzzles;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() == 81 || line.size() == 256) puzzles.push_back(FromRows(line));
    }
    return puzzles;
}

// Exchanges lines inside bands and stacks, bands and stacks, and renames the symbols:
// the kinds of disguise a served puzzle gets.
Puzzle Disguise(const Puzzle& p, std::mt19937& rng) {
    const int box = p.box, side = box * box;
    auto order = [&] {
        std::vector<int> groups(box), lines;
        for (int i = 0; i < box; ++i) groups[i] = i;
        std::shuffle(groups.begin(), groups.end(), rng);
        for (int g : groups) {
            std::vector<int> inner(box);
            for (int i = 0; i < box; ++i) inner[i] = g * box + i;
            std::shuffle(inner.begin(), inner.end(), rng);
            lines.insert(lines.end(), inner.begin(), inner.end());
        }
        return lines;
    };
    const auto columns = order(), rows = order();
    std::string symbols = std::string(sudoku::kAllSymbols).substr(0, side);
    std::string renamed = symbols;
    std::shuffle(renamed.begin(), renamed.end(), rng);
    Puzzle out{p.box, std::string(p.cells.size(), '0')};
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            const char c = p.cells[columns[x] * side + rows[y]];
            out.cells[x * side + y] = c == '0' ? '0' : renamed[symbols.find(c)];
        }
    return out;
}

// Every puzzle of the book: letters from "H" stand for the symbols in order, "x" is empty.
std::vector<Puzzle> ReadBook() {
    std::ifstream in(kRoot / "assets" / "tavimo.dat");
    std::vector<Puzzle> puzzles;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == ';' || line[0] == '[' || eq == std::string::npos) continue;
        std::string text = line.substr(eq + 1);
        if (text.size() != 81 && text.size() != 256) continue;
        for (char& c : text) c = c == 'x' ? '0' : sudoku::kAllSymbols[c - 'H'];
        puzzles.push_back({static_cast<int16_t>(text.size() == 256 ? 4 : 3), text});
    }
    std::mt19937 rng(2026);
    const size_t stored = puzzles.size();
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < stored; ++i) puzzles.push_back(Disguise(puzzles[i], rng));
    return puzzles;
}

// CPU time of this thread: on a shared machine wall time mostly measures the neighbours.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool Solve(const Puzzle& p) {
    if (sudoku::BoxSize != p.box || sudoku::CellCount == 0) {
        sudoku::BoxSize = p.box;
        sudoku::SetupGrid();
    }
    sudoku::ClearGrid();
    for (int n = 1; n <= sudoku::CellCount; ++n)
        if (p.cells[n - 1] != '0') sudoku::SetGiven(static_cast<int16_t>(n), std::string(1, p.cells[n - 1]));
    return sudoku::SolvePuzzle() != 0;
}

void SolveSet(benchmark::State& state, std::vector<Puzzle> (*load)(), bool only9, bool only16) {
    std::vector<Puzzle> puzzles;
    for (const auto& p : load())
        if ((!only9 || p.box == 3) && (!only16 || p.box == 4)) puzzles.push_back(p);
    if (puzzles.empty()) {
        state.SkipWithError("puzzle set not found");
        return;
    }
    std::vector<double> best(puzzles.size(), std::numeric_limits<double>::infinity());
    int solved = 0;
    for (auto _ : state) {
        solved = 0;
        for (size_t i = 0; i < puzzles.size(); ++i) {
            const double start = ThreadMs();
            const bool ok = Solve(puzzles[i]);
            const double ms = ThreadMs() - start;
            best[i] = std::min(best[i], ms);
            solved += ok;
        }
    }
    std::vector<double> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : sorted) sum += t;
    state.counters["puzzles"] = static_cast<double>(puzzles.size());
    state.counters["solved"] = solved;
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.back();
    state.counters["mean_ms"] = sum / sorted.size();
}

std::vector<Puzzle> Easy() { return ReadLines("qqwing_easy.sdm"); }
std::vector<Puzzle> Expert() { return ReadLines("qqwing_expert.sdm"); }
std::vector<Puzzle> Hard() { return ReadLines("top1465.sdm"); }
std::vector<Puzzle> Hardest() {
    auto a = ReadLines("norvig_top95.txt"), b = ReadLines("norvig_hardest.txt");
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Puzzle> Sixteen() { return ReadLines("16x16_minimal100.txt"); }

}  // namespace

BENCHMARK_CAPTURE(SolveSet, easy_qqwing_easy, Easy, false, false)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveSet, hard_qqwing_expert, Expert, false, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveSet, hard_top1465, Hard, false, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveSet, hard_norvig_top95_hardest, Hardest, false, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveSet, x16_minimal100, Sixteen, false, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveSet, book_9x9_with_disguises, ReadBook, true, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SolveSet, book_16x16_with_disguises, ReadBook, false, true)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
