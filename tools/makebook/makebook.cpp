// makebook: generates the puzzle book tavimo.dat, grades every puzzle by what the game's
// engine needs to solve it, and checks an existing book. Run by hand; the book is committed.
//
//   makebook [--seed N] [--out FILE] [--count9 N] [--count16 N] [--jobs N]   make a book
//   makebook --check FILE                                          check a book, print its table
//   makebook --survey BOX N [--seed N] [--stop CLUES]              grade N new puzzles
//
// --jobs N makes puzzles on N threads (default: every core); the book is the same, byte for
// byte, for any N: puzzle i is made from its own seed, and the puzzles are taken into the
// book in the order of i.
// Every puzzle is proved to have exactly one solution by the tool's own solution counter
// (solution_counter.h), and the game's engine must solve it to that very solution.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/atomic_file.h"
#include "common/book_text.h"
#include "common/files.h"
#include "common/program_arguments.h"
#include "engine/sudoku.h"
#include "solution_counter.h"

namespace makebook {
namespace {

const char* const kLevelNames[7] = {"Easy", "Mild", "Moderate", "Difficult", "Hard", "Harder", "Hardest"};
constexpr int kLevels = 7;

// Fewest clues of the levels that the hidden singles finish: Easy, then Mild; Moderate
// has fewer than Mild's floor.
struct ClueFloors {
    int easy, mild;
};
ClueFloors FloorsFor(int box) { return box == 3 ? ClueFloors{36, 30} : ClueFloors{150, 125}; }

// Upper ends of the clue counts that adding clues back aims for.
int EasyCeiling(int box) { return box == 3 ? 40 : 165; }

// Branchings one uniqueness test may take while clues are removed; a test that needs more
// keeps its clue. Random complete grids get the same allowance before a fresh start.
uint64_t RemovalBudget(int box) { return box == 3 ? 0 : 4000; }
uint64_t GridBudget(int box) { return box == 3 ? 0 : 20000; }

// How far clue removal goes. A 9x9 puzzle loses every clue it can; a 16x16 one stops at a
// random count from 106 to 122, where the engine's needs spread over all the levels (near
// its fewest clues almost every 16x16 puzzle needs guessing or defeats the engine).
int StopAt(int box, Rng& rng) { return box == 3 ? 0 : 106 + static_cast<int>(RandomBelow(rng, 17)); }

struct Grade {
    bool solved = false;  // the engine reached the one solution
    int hardest = 0;      // highest technique number used (0 = the clues' cascade alone)
    int guesses = 0;
    int clues = 0;
    std::array<int32_t, sudoku::kTechniqueCount + 1> uses{};
};

// The level a grade belongs to, -1 when the engine cannot solve the puzzle. These are the
// rules written in README.md.
int LevelOf(int box, const Grade& g) {
    if (!g.solved) return -1;
    if (g.guesses > 0) return 6;
    if (g.hardest == 7) return 5;
    if (g.hardest >= 4) return 4;
    if (g.hardest >= 2) return 3;
    const ClueFloors f = FloorsFor(box);
    if (g.clues >= f.easy) return 0;
    if (g.clues >= f.mild) return 1;
    return 2;
}

int Clues(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != '0'; }));
}

// Grades with the caller's grid: one per thread.
Grade GradeWithEngine(sudoku::Grid& grid, int box, const std::string& puzzle, const std::string& solution) {
    if (grid.BoxSize != box || grid.CellCount != box * box * box * box) {
        grid.BoxSize = static_cast<int16_t>(box);
        grid.SetupGrid();
    }
    grid.ClearGrid();
    for (int n = 1; n <= grid.CellCount; ++n) {
        const char c = puzzle[n - 1];
        if (c != '0') grid.SetGiven(static_cast<int16_t>(n), std::string(1, c));
    }
    Grade g;
    const bool verdict = grid.SolvePuzzle() != 0;
    g.hardest = grid.LastSolve.Hardest;
    g.guesses = grid.LastSolve.Guesses;
    g.uses = grid.LastSolve.Uses;
    g.clues = Clues(puzzle);
    g.solved = verdict;
    for (int n = 1; g.solved && n <= grid.CellCount; ++n) {
        g.solved = grid.CandidateText(static_cast<int16_t>(n)) == std::string(1, solution[n - 1]);
    }
    return g;
}

// The book's encoding (common/book_text.h) over our symbols.
std::string ToBookText(const std::string& puzzle) { return booktext::Encode(puzzle, kSymbols); }
std::string FromBookText(int box, const std::string& text) { return booktext::Decode(box * box, text, kSymbols); }

struct Made {
    std::string puzzle, solution;
};

// A random puzzle: a random complete grid, then clues taken away in random order as long
// as exactly one solution remains.
Made MakeMinimalPuzzle(const Geometry& g, Rng& rng, int stopAt = 0) {
    Search s;
    std::string full;
    while (full.empty()) full = RandomGrid(s, g, rng, GridBudget(g.box));
    std::vector<int> order(g.cells);
    for (int c = 0; c < g.cells; ++c) order[c] = c;
    Shuffle(rng, order);
    std::string puzzle = full;
    int clues = g.cells;
    for (int c : order) {
        if (clues <= stopAt) break;
        const char keep = puzzle[c];
        puzzle[c] = '0';
        if (CountSolutions(s, g, puzzle, 2, RemovalBudget(g.box)) != 1) {
            puzzle[c] = keep;
        } else {
            --clues;
        }
    }
    return {puzzle, full};
}

// Gives back clues of the solution, in random order, until the puzzle has `target` clues.
std::string AddClues(const Made& m, Rng& rng, int target) {
    std::string p = m.puzzle;
    std::vector<int> empty;
    for (int c = 0; c < static_cast<int>(p.size()); ++c) {
        if (p[c] == '0') empty.push_back(c);
    }
    Shuffle(rng, empty);
    for (int c : empty) {
        if (Clues(p) >= target) break;
        p[c] = m.solution[c];
    }
    return p;
}

uint64_t PuzzleSeed(uint64_t seed, int box, uint64_t index) {
    Rng r{seed * 1000003ull + static_cast<uint64_t>(box) * 7919ull + index};
    return NextRandom(r);
}

struct Entry {
    std::string puzzle, solution;
    Grade grade;
};

struct Section {
    std::vector<Entry> entries;
};

// What the table says of a section, counted as its puzzles go by: a check keeps no puzzle.
struct Tally {
    long count = 0;
    int lo = 1 << 30, hi = 0;
    long cascadeOnly = 0, guessing = 0;
    std::array<long, sudoku::kTechniqueCount + 1> using_{};

    void Add(const Grade& g) {
        ++count;
        lo = std::min(lo, g.clues);
        hi = std::max(hi, g.clues);
        if (g.hardest <= 1 && g.guesses == 0) ++cascadeOnly;
        if (g.guesses > 0) ++guessing;
        for (int t = 1; t <= sudoku::kTechniqueCount; ++t) using_[t] += g.uses[t] > 0;
    }
};

// Per section: count, clue range, share of puzzles whose solve uses each technique, share
// that guesses.
void PrintTable(const std::map<std::string, Tally>& tallies, const std::vector<std::string>& order) {
    std::printf("| section | puzzles | clues | no technique past hidden singles |");
    for (int t = 1; t <= sudoku::kTechniqueCount; ++t) std::printf(" %s |", sudoku::TechniqueName(t));
    std::printf(" guesses |\n|---|---|---|---|");
    for (int t = 0; t <= sudoku::kTechniqueCount; ++t) std::printf("---|");
    std::printf("\n");
    for (const auto& name : order) {
        const auto it = tallies.find(name);
        if (it == tallies.end() || it->second.count == 0) continue;
        const Tally& e = it->second;
        const double n = static_cast<double>(e.count);
        std::printf("| %s | %ld | %d-%d | %.0f%% |", name.c_str(), e.count, e.lo, e.hi, 100.0 * e.cascadeOnly / n);
        for (int t = 1; t <= sudoku::kTechniqueCount; ++t) std::printf(" %.0f%% |", 100.0 * e.using_[t] / n);
        std::printf(" %.0f%% |\n", 100.0 * e.guessing / n);
    }
}

void PrintTable(const std::map<std::string, Section>& sections, const std::vector<std::string>& order) {
    std::map<std::string, Tally> tallies;
    for (const auto& [name, section] : sections)
        for (const Entry& e : section.entries) tallies[name].Add(e.grade);
    PrintTable(tallies, order);
}

std::vector<std::string> SectionOrder() {
    std::vector<std::string> order;
    for (int box : {3, 4}) {
        for (int level = 0; level < kLevels; ++level) order.push_back(std::to_string(box) + kLevelNames[level]);
    }
    return order;
}

// What one index of the making loop yields, made on any thread: the minimal puzzle and its
// grade, and when the hidden singles finish it, its easier variants for both easy levels
// (which one the book takes depends on what the book already has).
struct Candidate {
    Made m;
    Grade grade;
    int level = -1;
    std::string easier[2];
    Grade easierGrade[2];
};

Candidate MakeCandidate(sudoku::Grid& grid, const Geometry& g, uint64_t seed, uint64_t i) {
    const int box = g.box;
    Candidate c;
    Rng rng{PuzzleSeed(seed, box, i)};
    c.m = MakeMinimalPuzzle(g, rng, StopAt(box, rng));
    c.grade = GradeWithEngine(grid, box, c.m.puzzle, c.m.solution);
    c.level = LevelOf(box, c.grade);
    if (c.level < 0 || c.level > 2) return c;
    const ClueFloors f = FloorsFor(box);
    for (int pick = 0; pick < 2; ++pick) {
        Rng r = rng;  // both variants continue from the same draw
        const int lo = pick == 0 ? f.easy : f.mild;
        const int hi = pick == 0 ? EasyCeiling(box) : f.easy - 1;
        const int target = lo + static_cast<int>(RandomBelow(r, hi - lo + 1));
        c.easier[pick] = AddClues(c.m, r, target);
        c.easierGrade[pick] = GradeWithEngine(grid, box, c.easier[pick], c.m.solution);
    }
    return c;
}

// Makes the candidates of indices first..first+count-1 on `jobs` threads, each with its own
// grid; out[k] is the candidate of index first + k.
void MakeCandidates(const Geometry& g, uint64_t seed, uint64_t first, int count, int jobs,
                    std::vector<Candidate>& out) {
    out.assign(static_cast<size_t>(count), Candidate{});
    std::atomic<int> next{0};
    auto work = [&] {
        sudoku::Grid grid;
        for (int k = next++; k < count; k = next++) out[static_cast<size_t>(k)] = MakeCandidate(grid, g, seed, first + k);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

int MakeBook(uint64_t seed, const std::string& out, int count9, int count16, int jobs) {
    const auto started = std::chrono::steady_clock::now();
    const bool terminal = isatty(STDERR_FILENO) != 0;
    std::map<std::string, Section> sections;
    std::set<std::string> seen;
    for (int box : {3, 4}) {
        const Geometry g = MakeGeometry(box);
        const int want = box == 3 ? count9 : count16;
        const auto boxStarted = std::chrono::steady_clock::now();
        std::array<int, kLevels> have{};
        uint64_t made = 0, unsolved = 0;
        auto full = [&]() {
            return std::all_of(have.begin(), have.end(), [&](int h) { return h >= want; });
        };
        auto seconds = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - boxStarted).count();
        };
        auto store = [&](int level, const std::string& puzzle, const std::string& solution, const Grade& grade) {
            if (level < 0 || have[level] >= want || !seen.insert(puzzle).second) return false;
            sections[std::to_string(box) + kLevelNames[level]].entries.push_back({puzzle, solution, grade});
            if (++have[level] == want && !terminal)
                std::fprintf(stderr, "%d%s: %d puzzles, %llu made, %.0f s\n", box, kLevelNames[level], want,
                             static_cast<unsigned long long>(made), seconds());
            return true;
        };
        // Progress on a terminal: puzzles per section, the rate, and the time the section
        // slowest to fill still needs at its rate so far.
        auto progress = [&] {
            if (!terminal) return;
            const double t = seconds();
            double left = 0;
            bool known = true;
            for (int h : have) {
                if (h >= want) continue;
                if (h == 0) {
                    known = false;
                    continue;
                }
                left = std::max(left, static_cast<double>(want - h) * t / h);
            }
            std::fprintf(stderr, "\r%dx%d: %llu made, %.1f a second, per section:", g.side, g.side,
                         static_cast<unsigned long long>(made), t > 0 ? static_cast<double>(made) / t : 0.0);
            for (int h : have) std::fprintf(stderr, " %d", h);
            if (known) {
                std::fprintf(stderr, ", about %.0f s left   ", left);
            } else {
                std::fprintf(stderr, ", time left not known yet   ");
            }
        };
        const int batch = std::max(1, jobs) * 8;
        std::vector<Candidate> candidates;
        for (uint64_t first = 0; !full(); first += static_cast<uint64_t>(batch)) {
            MakeCandidates(g, seed, first, batch, jobs, candidates);
            // Taken in the order of their indices, as one thread would make them.
            for (int k = 0; k < batch && !full(); ++k) {
                const Candidate& c = candidates[static_cast<size_t>(k)];
                ++made;
                if (c.level < 0) {
                    ++unsolved;
                    continue;
                }
                if (c.level >= 2) {
                    store(c.level, c.m.puzzle, c.m.solution, c.grade);
                    if (c.level > 2) continue;
                }
                // The hidden singles finish it: with clues given back it also serves the
                // two easiest levels, whichever needs more.
                const int pick = have[0] <= have[1] ? 0 : 1;
                if (have[pick] >= want) continue;
                store(LevelOf(box, c.easierGrade[pick]), c.easier[pick], c.m.solution, c.easierGrade[pick]);
            }
            progress();
        }
        if (terminal) std::fprintf(stderr, "\n");
        std::fprintf(stderr, "%dx%d: %llu puzzles made, %llu not solved by the engine, %.0f s\n", box * box, box * box,
                     static_cast<unsigned long long>(made), static_cast<unsigned long long>(unsolved), seconds());
    }

    // Final proof before writing: one solution each, by the counter without any budget.
    for (auto& [name, section] : sections) {
        const Geometry g = MakeGeometry(name[0] - '0');
        Search s;
        for (const auto& e : section.entries) {
            if (CountSolutions(s, g, e.puzzle, 2) != 1 || s.solution != e.solution) {
                std::fprintf(stderr, "makebook: a puzzle of %s lost its single solution\n", name.c_str());
                return 1;
            }
        }
    }

    std::ostringstream book;
    book << "; Tavimo puzzle book: one puzzle a key line, x for an empty cell\r\n";
    for (const auto& name : SectionOrder()) {
        book << "\r\n[" << name << "]\r\n";
        int key = 1;
        for (const auto& e : sections[name].entries) book << key++ << "=" << ToBookText(e.puzzle) << "\r\n";
    }
    // A failed run never leaves half a book.
    std::string error;
    if (common::WriteWholeFile(out, book.str(), true, error, 0644) != common::WriteResult::Written) {
        std::fprintf(stderr, "makebook: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintTable(sections, SectionOrder());
    std::printf("\nwrote %s (seed %llu) in %.1f s\n", out.c_str(), static_cast<unsigned long long>(seed), seconds);
    return 0;
}

// Far longer than any line of a book (a 16x16 puzzle's key line is under 300 characters).
constexpr size_t kMaxLine = 4096;

// One line without its end into line; false at the end of the input. Of a line longer than
// kMaxLine only the start is kept, tooLong set, and the rest read past: the memory a check
// takes stays the same whatever the file holds.
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    // From the buffer itself: a stream's get() checks the stream around every character.
    std::streambuf& buffer = *in.rdbuf();
    for (int c; (c = buffer.sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
    return any;
}

// Reads a book back, a line at a time: every value a BookText of its section's size, one
// solution, solved by the engine, and graded into the level of its section.
int CheckBook(const std::string& path) {
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    const bool file = common::IsOrdinaryFile(path, ec);
    if (ec) {
        std::fprintf(stderr, "makebook: cannot read %s: %s\n", path.c_str(), ec.message().c_str());
        return 1;
    }
    if (!file) {
        std::fprintf(stderr, "makebook: %s is not a file\n", path.c_str());
        return 1;
    }
    std::ifstream in = common::InputFile(path);
    if (!in) {
        std::fprintf(stderr, "makebook: cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<std::string> order = SectionOrder();
    std::map<std::string, Tally> sections;
    std::string line, current;
    long faults = 0, puzzles = 0;
    long lineNumber = 0;
    bool tooLong = false;
    sudoku::Grid grid;
    while (ReadLine(in, line, tooLong)) {
        ++lineNumber;
        if (tooLong) {
            std::fprintf(stderr, "line %ld: longer than %zu characters, not a line of the book\n", lineNumber, kMaxLine);
            ++faults;
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = line.substr(1, line.size() - 2);
            if (std::find(order.begin(), order.end(), current) == order.end()) {
                std::fprintf(stderr, "line %ld: [%s] is not a section of the book\n", lineNumber, current.c_str());
                ++faults;
                current.clear();
                continue;
            }
            sections[current];
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || current.empty()) {
            std::fprintf(stderr, "line %ld: not a puzzle of a section, a section or a comment\n", lineNumber);
            ++faults;
            continue;
        }
        ++puzzles;
        const int box = current[0] - '0';
        const int level = static_cast<int>(std::find(kLevelNames, kLevelNames + kLevels, current.substr(1)) - kLevelNames);
        const std::string puzzle = FromBookText(box, line.substr(eq + 1));
        if (puzzle.empty()) {
            std::fprintf(stderr, "%s key %s: not a puzzle of this section\n", current.c_str(), line.substr(0, eq).c_str());
            ++faults;
            continue;
        }
        const Geometry g = MakeGeometry(box);
        Search s;
        if (CountSolutions(s, g, puzzle, 2) != 1) {
            std::fprintf(stderr, "%s key %s: not exactly one solution\n", current.c_str(), line.substr(0, eq).c_str());
            ++faults;
            continue;
        }
        const Grade grade = GradeWithEngine(grid, box, puzzle, s.solution);
        if (LevelOf(box, grade) != level) {
            std::fprintf(stderr, "%s key %s: graded %d\n", current.c_str(), line.substr(0, eq).c_str(), LevelOf(box, grade));
            ++faults;
        }
        sections[current].Add(grade);
    }
    if (in.bad()) {
        std::fprintf(stderr, "makebook: reading %s failed\n", path.c_str());
        return 1;
    }
    if (puzzles == 0) {
        std::fprintf(stderr, "makebook: %s holds no puzzles\n", path.c_str());
        ++faults;
    }
    PrintTable(sections, order);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("\n%s: %ld faults, checked in %.1f s\n", path.c_str(), faults, seconds);
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "makebook: cannot write the table\n");
        return 1;
    }
    return faults == 0 ? 0 : 1;
}

int Survey(int box, int count, uint64_t seed, int stopAt) {
    const auto started = std::chrono::steady_clock::now();
    const Geometry g = MakeGeometry(box);
    sudoku::Grid grid;
    std::map<int, int> levels;
    std::map<int, int> clues;
    double made = 0;
    for (int i = 0; i < count; ++i) {
        Rng rng{PuzzleSeed(seed, box, static_cast<uint64_t>(i))};
        const auto t0 = std::chrono::steady_clock::now();
        const Made m = MakeMinimalPuzzle(g, rng, stopAt);
        made += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const Grade grade = GradeWithEngine(grid, box, m.puzzle, m.solution);
        ++levels[LevelOf(box, grade)];
        ++clues[grade.clues];
    }
    std::printf("made in %.1f s\n", made);
    for (const auto& [level, n] : levels) std::printf("level %d: %d\n", level, n);
    for (const auto& [c, n] : clues) std::printf("clues %d: %d\n", c, n);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d puzzles in %.1f s\n", count, seconds);
    return 0;
}

}  // namespace
}  // namespace makebook

namespace {

// A whole decimal number from lo to hi, or the program ends with a message: a count that
// overflows, or any text that is not a number, is refused rather than read as something else.
uint64_t NumberOf(const std::string& option, const std::string& text, uint64_t lo, uint64_t hi) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || text[0] == '+' || *end != '\0' || errno == ERANGE || v < lo || v > hi) {
        std::fprintf(stderr, "makebook: %s needs a whole number from %llu to %llu, not \"%s\"\n", option.c_str(),
                     static_cast<unsigned long long>(lo), static_cast<unsigned long long>(hi), text.c_str());
        std::exit(2);
    }
    return v;
}

}  // namespace

constexpr const char* kUsage =
    "usage: makebook [--seed N] [--out FILE] [--count9 N] [--count16 N] [--jobs N]   make a book\n"
    "       makebook --check FILE          check a book a line at a time, print its table\n"
    "       makebook --survey BOX N [--seed N] [--stop CLUES]   grade N new puzzles\n"
    "Exit codes: 0 the book was made, or checked without a fault; 1 the checked book has a\n"
    "fault (each named on stderr), or a file could not be read or written; 2 a wrong option.\n";

int main(int argc, char** argv) {
    uint64_t seed = 2007;
    std::string out = "assets/tavimo.dat";
    int count9 = 250, count16 = 50;
    const unsigned cores = std::thread::hardware_concurrency();
    int jobs = cores > 0 ? static_cast<int>(cores) : 1;
    constexpr uint64_t kMaxCount = 100000;  // far more than a book holds; keys stay small
    const std::vector<std::string> args = common::ProgramArguments(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string a = args[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "makebook: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return args[++i];
        };
        if (a == "--seed") {
            seed = NumberOf(a, next(), 0, UINT64_MAX);
        } else if (a == "--out") {
            out = next();
        } else if (a == "--count9") {
            count9 = static_cast<int>(NumberOf(a, next(), 1, kMaxCount));
        } else if (a == "--count16") {
            count16 = static_cast<int>(NumberOf(a, next(), 1, kMaxCount));
        } else if (a == "--jobs") {
            jobs = static_cast<int>(NumberOf(a, next(), 1, 1024));
        } else if (a == "--check") {
            return makebook::CheckBook(next());
        } else if (a == "--survey") {
            const int box = static_cast<int>(NumberOf("--survey BOX", next(), 3, 4));
            const int n = static_cast<int>(NumberOf("--survey N", next(), 1, kMaxCount));
            int stopAt = 0;
            for (int j = i + 1; j + 1 < argc; ++j) {
                if (args[j] == "--seed") seed = NumberOf("--seed", args[j + 1], 0, UINT64_MAX);
                if (args[j] == "--stop") stopAt = static_cast<int>(NumberOf("--stop", args[j + 1], 0, 256));
            }
            return makebook::Survey(box, n, seed, stopAt);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    return makebook::MakeBook(seed, out, count9, count16, jobs);
}
