// The solver driver: the solved test, the clues, guessing from one snapshot, and what a
// solve records.
#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace enginetest;
using namespace sudoku;

namespace {

// Loads a grid given row by row straight into the candidate strings.
void PutRows(const std::string& rows) {
    const int side = GridSide;
    for (int i = 0; i < CellCount; ++i) Put(i % side, i / side, std::string(1, rows[i]));
}

TEST(Driver, IsSolvedChecksEveryCellAndEveryUnit) {
    struct Case {
        const char* name;
        int box;
        std::function<void()> change;  // applied to a valid solution
        int16_t expect;
    };
    const Case cases[] = {
        {"valid 9x9", 3, [] {}, -1},
        {"valid 16x16", 4, [] {}, -1},
        // Every column holds 1..9 but each row repeats one symbol.
        {"rows repeat", 3,
         [] {
             for (int x = 0; x < 9; ++x)
                 for (int y = 0; y < 9; ++y) Put(x, y, std::string(1, char('1' + y)));
         },
         0},
        // A Latin square: rows and columns fine, boxes repeat.
        {"boxes repeat", 3,
         [] {
             for (int x = 0; x < 9; ++x)
                 for (int y = 0; y < 9; ++y) Put(x, y, std::string(1, char('1' + (x + y) % 9)));
         },
         0},
        {"a column holds a symbol twice", 3, [] { Put(4, 4, Text(4, 5)); }, 0},
        {"a cell with two candidates", 3, [] { Put(8, 8, Text(8, 8) + (Text(8, 8) == "1" ? "2" : "1")); }, 0},
        {"an empty cell", 4, [] { Put(15, 0, ""); }, 0},
        // A valid grid that does not keep a clue.
        {"a clue overwritten", 3, [] { SetGiven(Cell(2, 2), Text(2, 2) == "1" ? "2" : "1"); }, 0},
        {"clues kept", 3, [] { SetGiven(Cell(2, 2), Text(2, 2)); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGrid(static_cast<int16_t>(c.box));
        PutRows(ValidSolution(c.box));
        c.change();
        EXPECT_EQ(IsSolved(), c.expect);
    }
}

TEST(Driver, CluesAloneSolveWithoutTechniquesOrGuesses) {
    // Every clue given, and every clue but one (the cascade of the clues fills it).
    for (int blank : {-1, 40}) {
        std::string puzzle = ValidSolution(3);
        if (blank >= 0) puzzle[blank] = '0';
        LoadPuzzle(puzzle);
        EXPECT_EQ(SolvePuzzle(), -1);
        EXPECT_EQ(RowsText(), ValidSolution(3));
        EXPECT_EQ(LastSolve.Hardest, 0);
        EXPECT_EQ(LastSolve.Guesses, 0);
        for (int t = 1; t <= kTechniqueCount; ++t) EXPECT_EQ(LastSolve.Uses[t], 0) << t;
        EXPECT_EQ(PendingCells[0], 0);
    }
    EXPECT_STREQ(TechniqueName(0), "none");
    EXPECT_STREQ(TechniqueName(7), "FindForcedByTrial");
}

TEST(Driver, AClueOnACellAlreadyReducedIsSkipped) {
    // Column 0 gets 1..8 in rows 0..7, which leaves row 8 with 9 before its own clue (5)
    // is reached: the clue is ignored and the solve fails on nothing worse.
    FreshGrid(3);
    for (int y = 0; y < 8; ++y) SetGiven(Cell(0, y), std::string(1, char('1' + y)));
    SetGiven(Cell(0, 8), "5");
    ApplyGivens();
    EXPECT_EQ(Text(0, 8), "9");
    EXPECT_EQ(PendingCells[0], 0);
}

TEST(Driver, ConflictingOrForeignCluesFailTheSolve) {
    // A full grid with one clue repeating a symbol of its row. At the first cell the wrong
    // clue is applied first. At the last cell the clue is never applied: the cascade of
    // the others has already filled the cell with the right symbol, so the grid is valid,
    // but it does not keep the clue, and the puzzle has no solution.
    for (int cell : {0, 80}) {
        std::string conflict = ValidSolution(3);
        conflict[cell] = conflict[cell == 0 ? 1 : 79];
        LoadPuzzle(conflict);
        EXPECT_EQ(SolvePuzzle(), 0) << "conflicting clue at " << cell;
        EXPECT_EQ(PendingCells[0], 0);
    }

    // A clue that is no symbol of the grid stays as it was given, and the grid is not solved.
    std::string puzzle = ValidSolution(3);
    puzzle[0] = 'A';
    LoadPuzzle(puzzle);
    EXPECT_EQ(SolvePuzzle(), 0);
    EXPECT_EQ(Text(0, 0), "A");
}

// The techniques stall with cell 2 (column 0, row 1) open as 2 or 6; only 6 is right. The
// first guess, 2, stalls; the snapshot comes back and the second guess, 6, solves it.
TEST(Driver, GuessesRunThroughTheFirstOpenCellInSymbolOrder) {
    LoadPuzzle("308500000091480503040100000069030400000000030402000008520040980904000205000000000");
    EXPECT_EQ(SolvePuzzle(), -1);
    int firstOpen = 0;
    for (int n = CellCount; n >= 1; --n)
        if (SetText(SavedCandidates[n]).size() > 1) firstOpen = n;
    EXPECT_EQ(firstOpen, 2);
    EXPECT_EQ(SetText(SavedCandidates[2]), "26");
    EXPECT_EQ(LastSolve.Guesses, 2);
    EXPECT_EQ(CandidateText(2), "6");
    EXPECT_EQ(IsSolved(), -1);
    EXPECT_EQ(PendingCells[0], 0);
}

// The techniques alone, run to a standstill the way the driver runs them.
std::vector<std::string> TechniquesToStandstill(const std::string& puzzle) {
    LoadPuzzle(puzzle);
    ApplyGivens();
    int16_t (*const techniques[])() = {FindHiddenSingles, FindLockedInLines, FindLockedInBoxes,
                                       FindHiddenSubsets, ResolveSquares,    FindNakedPairs,
                                       FindForcedByTrial};
    for (bool progress = true; progress && !IsSolved();) {
        progress = false;
        for (auto technique : techniques)
            if (technique()) {
                progress = true;
                break;
            }
    }
    return AllText();
}

// Puzzles with no solution (one clue of a public puzzle changed): every candidate of every
// open cell is guessed once, each from the snapshot, and the grid ends as the techniques
// left it. In the second the last open cell is the last cell of the grid, so the last
// failed guess is still in the grid when guessing runs out; it must not be handed back.
TEST(Driver, WhenEveryGuessFailsTheGridIsTheSnapshot) {
    for (const char* puzzle :
         {"600000000007100000981006000000090560010080092806004600020009005000045000065800000",
          "049000601700000040100007500000900000000002007007050000090200060007406030205000000"}) {
        SCOPED_TRACE(puzzle);
        const auto standstill = TechniquesToStandstill(puzzle);
        LoadPuzzle(puzzle);
        EXPECT_EQ(SolvePuzzle(), 0);
        EXPECT_EQ(AllText(), standstill);
        int candidates = 0;
        for (int n = 1; n <= CellCount; ++n) {
            EXPECT_EQ(Candidates[n], SavedCandidates[n]) << "cell " << n;
            const size_t count = SetText(SavedCandidates[n]).size();
            if (count > 1) candidates += static_cast<int>(count);
        }
        EXPECT_EQ(LastSolve.Guesses, candidates);
        EXPECT_EQ(PendingCells[0], 0);
    }
    int lastOpen = 0;
    for (int n = 1; n <= CellCount; ++n)
        if (SetText(SavedCandidates[n]).size() > 1) lastOpen = n;
    EXPECT_EQ(lastOpen, CellCount) << "the second fixture no longer ends on the last cell";
}

int pumpCalls = 0;

TEST(Driver, TheMessagePumpIsServedAtTheStartAndTheEnd) {
    pumpCalls = 0;
    SetPumpHook([] { ++pumpCalls; });
    LoadPuzzle("308500000091480503040100000069030400000000030402000008520040980904000205000000000");
    SolvePuzzle();
    SetPumpHook(nullptr);
    EXPECT_EQ(pumpCalls, 2);
}

}  // namespace
