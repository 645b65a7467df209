// The public puzzle sets, read in place from the shared folder beside the project: every
// solution must be a valid grid that keeps the clues, the simpler sets must be solved
// completely, and the share solved of each set is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine_fixture.h"

using namespace enginetest;
using namespace sudoku;

namespace {

const std::filesystem::path kSets = std::filesystem::path(TAVIMO_SOURCE_DIR) / ".." / "shared" / "puzzles";

// Unoptimised and sanitizer builds are many times slower; there the hard sets are sampled
// (every tenth puzzle) so that the run stays short. The simple sets are always whole.
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr int kHardStride = 10;
#else
constexpr int kHardStride = 1;
#endif

enum class Format { Lines, Euler, Exemplars };

struct PuzzleSet {
    const char* file;
    Format format;
    size_t expectCount;
    bool mustSolveAll;
};

std::string Strip(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::vector<std::string> ReadSet(const PuzzleSet& set) {
    std::ifstream in(kSets / set.file);
    std::vector<std::string> puzzles;
    std::string line, grid;
    while (std::getline(in, line)) {
        line = Strip(line);
        switch (set.format) {
            case Format::Lines:
                if (!line.empty()) puzzles.push_back(line);
                break;
            case Format::Euler:  // "Grid NN" then nine lines of nine digits
                if (line.rfind("Grid", 0) == 0) continue;
                grid += line;
                if (grid.size() == 81) {
                    puzzles.push_back(grid);
                    grid.clear();
                }
                break;
            case Format::Exemplars: {
                // "#..." headers; puzzle lines are 81 characters and a comment. One line in
                // another notation (":0604:...") is not a puzzle of this kind.
                const std::string first = line.substr(0, line.find(' '));
                if (!line.empty() && line[0] != '#' && first.size() == 81) puzzles.push_back(first);
                break;
            }
        }
    }
    return puzzles;
}

// Independent of IsSolved: every row, column and box holds each symbol once, and every
// clue is kept.
std::string CheckSolution(const std::string& puzzle, const std::string& rows) {
    const int side = rows.size() == 256 ? 16 : 9, box = side == 16 ? 4 : 3;
    const std::string symbols = std::string(kAllSymbols).substr(0, side);
    for (size_t i = 0; i < rows.size(); ++i)
        if (puzzle[i] != '0' && puzzle[i] != '.' && puzzle[i] != rows[i])
            return "clue at " + std::to_string(i) + " changed";
    for (int u = 0; u < side; ++u) {
        std::string row, column, square;
        for (int p = 0; p < side; ++p) {
            row += rows[u * side + p];
            column += rows[p * side + u];
            square += rows[((u / box) * box + p / box) * side + (u % box) * box + p % box];
        }
        for (std::string* unit : {&row, &column, &square}) {
            std::sort(unit->begin(), unit->end());
            if (*unit != symbols) return "unit " + std::to_string(u) + " is " + *unit;
        }
    }
    return "";
}

class PublicSets : public testing::TestWithParam<PuzzleSet> {};

TEST_P(PublicSets, SolutionsAreValidAndKeepTheirClues) {
    const PuzzleSet& set = GetParam();
    if (!std::filesystem::exists(kSets / set.file))
        GTEST_SKIP() << "puzzle set " << (kSets / set.file).string() << " is not there";
    const auto puzzles = ReadSet(set);
    ASSERT_EQ(puzzles.size(), set.expectCount) << "the set was not read as expected";
    const int stride = set.mustSolveAll ? 1 : kHardStride;
    int tried = 0, solved = 0, guessed = 0;
    for (size_t k = 0; k < puzzles.size(); k += stride) {
        const std::string& puzzle = puzzles[k];
        ASSERT_TRUE(puzzle.size() == 81 || puzzle.size() == 256) << set.file << " #" << k;
        LoadPuzzle(puzzle);
        const bool ok = SolvePuzzle() != 0;
        ++tried;
        EXPECT_EQ(PendingCells[0], 0);
        const std::string rows = RowsText();
        if (ok) {
            ++solved;
            if (LastSolve.Guesses > 0) ++guessed;
            EXPECT_EQ(CheckSolution(puzzle, rows), "") << set.file << " #" << k;
        } else {
            EXPECT_FALSE(set.mustSolveAll) << set.file << " #" << k << " not solved: " << puzzle;
            // A partial grid still keeps every clue.
            for (size_t i = 0; i < rows.size(); ++i) {
                if (puzzle[i] != '0' && puzzle[i] != '.') {
                    EXPECT_EQ(rows[i], puzzle[i]) << set.file << " #" << k << " cell " << i;
                }
            }
        }
    }
    std::cout << "[ share    ] " << set.file << ": " << solved << " of " << tried << " solved ("
              << (100.0 * solved / tried) << "%), " << guessed << " of them with guessing"
              << (stride > 1 ? ", every " + std::to_string(stride) + "th puzzle" : "") << "\n";
    RecordProperty("solved", solved);
    RecordProperty("tried", tried);
}

INSTANTIATE_TEST_SUITE_P(
    Shared, PublicSets,
    testing::Values(PuzzleSet{"pe096_sudoku.txt", Format::Euler, 50, true},
                    PuzzleSet{"qqwing_simple.sdm", Format::Lines, 1000, true},
                    PuzzleSet{"qqwing_easy.sdm", Format::Lines, 1000, true},
                    PuzzleSet{"qqwing_intermediate.sdm", Format::Lines, 1000, true},
                    PuzzleSet{"qqwing_expert.sdm", Format::Lines, 1000, false},
                    PuzzleSet{"norvig_top95.txt", Format::Lines, 95, false},
                    PuzzleSet{"norvig_hardest.txt", Format::Lines, 11, false},
                    PuzzleSet{"top1465.sdm", Format::Lines, 1465, false},
                    PuzzleSet{"exemplars-1.0.txt", Format::Exemplars, 669, false},
                    PuzzleSet{"16x16_minimal100.txt", Format::Lines, 100, false}),
    [](const testing::TestParamInfo<PuzzleSet>& info) {
        std::string name = info.param.file;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
