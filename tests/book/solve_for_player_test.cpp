#include "book/solve_for_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "support/virtual_fixture.h"

namespace {

// A 9x9 puzzle the hidden singles finish, in symbols, cell-number order.
const std::string kPuzzle =
    "479006510600300009000000004000040807006007050030800000080600740007000000200900000";

const char* const kCannotSolve =
    "Could not solve this puzzle\r\nThis one is extremely difficult, is impossible or has multiple solutions";

class SolveForPlayerTest : public VirtualTest {
protected:
    void SetUp() override {
        VirtualTest::SetUp();
        sudoku::BoxSize = 3;
        sudoku::SetupGrid();
    }
    static void Load(const std::string& text) {
        puzzler::PuzzleCells.assign(82, "");
        for (int n = 1; n <= 81; ++n) puzzler::PuzzleCells[n] = text.substr(n - 1, 1);
    }
    static std::string Cells() {
        std::string t;
        for (int n = 1; n <= 81; ++n) t += puzzler::PuzzleCells[n];
        return t;
    }
    // Every column, row and box of a complete grid holds 1..9 once.
    static bool Valid(const std::string& t) {
        for (int u = 0; u < 9; ++u) {
            std::string col, row, box;
            for (int p = 0; p < 9; ++p) {
                col += t[sudoku::UnitCells[u][p][0] - 1];
                row += t[sudoku::UnitCells[p][u][0] - 1];
                box += t[sudoku::UnitCells[u][p][1] - 1];
            }
            for (auto* s : {&col, &row, &box}) {
                std::sort(s->begin(), s->end());
                if (*s != "123456789") return false;
            }
        }
        return true;
    }
};

TEST_F(SolveForPlayerTest, SolvedPuzzleFillsEveryCellAndKeepsTheClues) {
    Load(kPuzzle);
    puzzler::SolveForPlayer();
    const std::string solved = Cells();
    EXPECT_TRUE(Valid(solved)) << solved;
    for (int i = 0; i < 81; ++i) {
        if (kPuzzle[i] != '0') {
            EXPECT_EQ(solved[i], kPuzzle[i]) << "clue of cell " << i + 1;
        }
    }
    EXPECT_TRUE(vplat::Messages().empty());
    // The engine serves the window's queue at the start and end of its solve.
    EXPECT_GE(vplat::Clock(), 2u);

    // Run again: every cell is now a clue and nothing changes.
    puzzler::SolveForPlayer();
    EXPECT_EQ(Cells(), solved);
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(SolveForPlayerTest, APuzzleGuessingCannotFinishIsSolvedByTheCompleteSearch) {
    // One solution, but the techniques with single-level guessing stall on it.
    const std::string hard = "000200800050060090007001005300000700010090080004006009500400200030000050001002007";
    sudoku::ClearGrid();
    for (int n = 1; n <= 81; ++n)
        if (hard[n - 1] != '0') sudoku::SetGiven(static_cast<int16_t>(n), hard.substr(n - 1, 1));
    ASSERT_EQ(sudoku::SolvePuzzle(), 0);

    Load(hard);
    puzzler::SolveForPlayer();
    const std::string solved = Cells();
    EXPECT_TRUE(Valid(solved)) << solved;
    for (int i = 0; i < 81; ++i) {
        if (hard[i] != '0') {
            EXPECT_EQ(solved[i], hard[i]) << "clue of cell " << i + 1;
        }
    }
    EXPECT_TRUE(vplat::Messages().empty());
    EXPECT_EQ(sudoku::LastSolve.Hardest, sudoku::kCompleteSearch);
}

TEST_F(SolveForPlayerTest, FailureSaysSoAndCopiesWhatWasSolved) {
    // Solve once to learn the solution, then add a clue that clashes with no other clue
    // but contradicts the solution: the puzzle becomes impossible.
    Load(kPuzzle);
    puzzler::SolveForPlayer();
    const std::string solution = Cells();
    std::string wrong = kPuzzle;
    int planted = 0;
    for (int n = 1; n <= 81 && !planted; ++n) {
        if (kPuzzle[n - 1] != '0') continue;
        for (char s = '1'; s <= '9' && !planted; ++s) {
            if (s == solution[n - 1]) continue;
            std::string trial = wrong;
            trial[n - 1] = s;
            bool clash = false;
            const int x = (n - 1) / 9, y = (n - 1) % 9;
            for (int m = 1; m <= 81; ++m) {
                const int mx = (m - 1) / 9, my = (m - 1) % 9;
                const bool peer = m != n && (mx == x || my == y || (mx / 3 == x / 3 && my / 3 == y / 3));
                clash |= peer && trial[m - 1] == s;
            }
            if (!clash) {
                wrong = trial;
                planted = n;
            }
        }
    }
    ASSERT_GT(planted, 0);

    Load(wrong);
    puzzler::SolveForPlayer();
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].text, kCannotSolve);
    EXPECT_EQ(vplat::Messages()[0].title, "");
    int copied = 0;
    for (int n = 1; n <= 81; ++n) {
        const std::string engine = sudoku::CandidateText(static_cast<int16_t>(n));
        if (wrong[n - 1] != '0') {
            EXPECT_EQ(puzzler::PuzzleCells[n], wrong.substr(n - 1, 1)) << "clue of cell " << n;
        } else if (engine.size() == 1) {
            EXPECT_EQ(puzzler::PuzzleCells[n], engine) << n;
            ++copied;
        } else {
            EXPECT_EQ(puzzler::PuzzleCells[n], "0") << n;
        }
    }
    // The cascade of the clues alone solves cells before the contradiction shows.
    EXPECT_GT(copied, 0);
}

}  // namespace
