// The engine beside QQWing's solver (Debian's libqqwing), both in this one process, per
// puzzle: each puzzle's CPU time on this thread, the best of a few rounds of a few solves,
// the two solvers taking turns puzzle by puzzle.
// Prints per set the mean, 99th percentile and worst time of each and the ratios
// ours / qqwing (the mean's ratio is the whole set's).
//
//   bench_solve_compare [PUZZLE-FOLDER] [ROUNDS]
// Defaults: ../shared/puzzles beside the project, 5 rounds. 9x9 sets only (QQWing solves
// nothing else). The engine runs its documented procedure (SolvePuzzle), as `solve` does.
#include <qqwing.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sudoku.h"

namespace {

namespace fs = std::filesystem;

double ThreadMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// 9x9 puzzles of a set, row by row, "0" or "." empty. The exemplars list a puzzle as the
// first field of a line; Project Euler's file puts nine rows under a "Grid" line.
std::vector<std::string> ReadSet(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> puzzles;
    std::string line, euler;
    const bool isEuler = file.filename().string().find("pe096") != std::string::npos;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isEuler) {
            if (line.rfind("Grid", 0) == 0) {
                if (euler.size() == 81) puzzles.push_back(euler);
                euler.clear();
            } else {
                euler += line;
            }
            continue;
        }
        if (!line.empty() && line[0] == '#') continue;
        const std::string first = line.substr(0, line.find_first_of(" \t"));
        if (first.size() == 81) puzzles.push_back(first);
    }
    if (euler.size() == 81) puzzles.push_back(euler);
    return puzzles;
}

struct Ours {
    sudoku::Grid grid;
    Ours() {
        grid.BoxSize = 3;
        grid.SetupGrid();
    }
    bool Solve(const std::string& rows) {
        grid.ClearGrid();
        for (int i = 0; i < 81; ++i) {
            const char c = rows[i];
            if (c != '0' && c != '.') grid.SetGiven(static_cast<int16_t>((i % 9) * 9 + i / 9 + 1), std::string(1, c));
        }
        return grid.SolvePuzzle() != 0;
    }
};

struct Theirs {
    qqwing::SudokuBoard board;
    Theirs() { board.setRecordHistory(false); }
    bool Solve(const std::string& rows) {
        int cells[81];
        for (int i = 0; i < 81; ++i) cells[i] = rows[i] == '.' ? 0 : rows[i] - '0';
        board.setPuzzle(cells);
        return board.solve();
    }
};

struct Figures {
    double mean = 0, p99 = 0, worst = 0;
    int solved = 0;
};

// Each puzzle's best time over the rounds, with both solvers timed one after the other on
// the same puzzle in each round: a burst of load from other programs then falls on both.
template <typename Solver>
void TimeOne(Solver& solver, const std::string& puzzle, double& best, bool& ok) {
    constexpr int kSolves = 3;  // per round, so that a time is well above the clock's grain
    const double start = ThreadMicroseconds();
    for (int k = 0; k < kSolves; ++k) ok = solver.Solve(puzzle);
    best = std::min(best, (ThreadMicroseconds() - start) / kSolves);
}

Figures Summary(std::vector<double> best, int solved) {
    Figures f;
    f.solved = solved;
    std::sort(best.begin(), best.end());
    double sum = 0;
    for (double t : best) sum += t;
    f.mean = sum / static_cast<double>(best.size());
    const size_t at = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(best.size()))) - 1;
    f.p99 = best[std::min(at, best.size() - 1)];
    f.worst = best.back();
    return f;
}

void Measure(Ours& ours, Theirs& theirs, const std::vector<std::string>& puzzles, int rounds, Figures& a,
             Figures& b) {
    std::vector<double> bestA(puzzles.size(), 1e300), bestB(puzzles.size(), 1e300);
    int solvedA = 0, solvedB = 0;
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < puzzles.size(); ++i) {
            bool okA = false, okB = false;
            TimeOne(ours, puzzles[i], bestA[i], okA);
            TimeOne(theirs, puzzles[i], bestB[i], okB);
            if (r == 0) {
                solvedA += okA;
                solvedB += okB;
            }
        }
    a = Summary(std::move(bestA), solvedA);
    b = Summary(std::move(bestB), solvedB);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = fs::path(__FILE__).parent_path().parent_path();
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : root / ".." / "shared" / "puzzles";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!fs::is_directory(folder)) {
        std::printf("SKIP: no puzzle sets at %s\n", folder.string().c_str());
        return 0;
    }
    std::printf("per puzzle, in one process: CPU microseconds, best of %d rounds\n", rounds);
    std::printf("%-24s %7s | %-26s | %-26s | %-20s\n", "set", "puzzles", "tavimo mean p99 worst",
                "qqwing mean p99 worst", "ratio mean p99 worst");
    Ours ours;
    Theirs theirs;
    bool allBelow = true;
    for (const char* name : {"pe096_sudoku.txt", "qqwing_simple.sdm", "qqwing_easy.sdm", "qqwing_intermediate.sdm",
                             "qqwing_expert.sdm", "norvig_top95.txt", "norvig_hardest.txt", "top1465.sdm",
                             "exemplars-1.0.txt"}) {
        const auto puzzles = ReadSet(folder / name);
        if (puzzles.empty()) continue;
        Figures a, b;
        Measure(ours, theirs, puzzles, rounds, a, b);
        std::printf("%-24s %7zu | %8.1f %8.1f %8.1f | %8.1f %8.1f %8.1f | %6.2f %6.2f %6.2f   solved %d / %d\n",
                    name, puzzles.size(), a.mean, a.p99, a.worst, b.mean, b.p99, b.worst, a.mean / b.mean,
                    a.p99 / b.p99, a.worst / b.worst, a.solved, b.solved);
        allBelow = allBelow && a.mean < b.mean && a.p99 < b.p99;
    }
    std::printf("whole set and p99 below qqwing on every set: %s\n", allBelow ? "yes" : "no");
    return 0;
}
