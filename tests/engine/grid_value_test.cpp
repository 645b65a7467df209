// Grids as values: several grids solve side by side, on several threads, exactly as the
// program's grid does alone; and the complete search that finishes what the techniques
// and single-level guessing leave unsolved.
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"

using namespace sudoku;

namespace {

// Puzzles with one solution each that the techniques and single-level guessing leave
// unsolved, then puzzles they solve: hard ones, one with many solutions (the engine's order
// picks one) and two 16x16 ones.
const char* const kUnfinished[] = {
    "...3..5...5..1..3...7..4..12.....4...6..9......1..6..28..7..2...9..8..5...5..9..7",
    "1....7.9..3..2...8..96..5....53..9...1..8...26....4...3......1..4......7..7...3..",
    "1.......2.9.4...5...6...7...5.9.3.......7.......85..4.7.....6...3...9.8...2.....1",
};
const char* const kFinished[] = {
    "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......",
    "52...6.........7.13...........4..8..6......5...........418.........3..2...87.....",
    "6.....8.3.4.7.................5.4.7.3..2.....1.6.......2.....5.....8.6......1....",
    "1.D....4.A58.....E.........C...G.2.76.GBF..4....39F.1A.D7........4.6.31...B.58.C8C7E.69..F....."
    "D...D..........2...A.G8C....7E.1426.G4....57F.A...B..........8...F.....B..3A.42E1A.4C.5...E6.7.3"
    "........3D.C5.7B2....9..1GB.63.4.C...2.........6.....8FD.3....9.E",
    "...83A..C7.54..BC2...7.G..D..F...A..C8...6..3.5...9E..26.....C...3..AB.5D..47..87.C9....5....1F."
    "ED1...3.....6.........17...6D.3A3G.D1...94.........B.....3...917.7A....4....8B.E9..6G..EB.7C..D.."
    ".3.....69..E8...6.4..9...5D..G...2..C..G.F...ADD..GE.BA..325...",
};

// Loads a row-by-row puzzle into a grid of its size.
void Load(Grid& grid, const std::string& rows) {
    grid.BoxSize = rows.size() == 256 ? 4 : 3;
    grid.SetupGrid();
    grid.ClearGrid();
    const int side = grid.GridSide;
    for (int i = 0; i < grid.CellCount; ++i)
        if (rows[i] != '.' && rows[i] != '0')
            grid.SetGiven(static_cast<int16_t>((i % side) * side + i / side + 1), std::string(1, rows[i]));
}

// The grid row by row ("0" for open cells), the verdict and the record of the solve.
std::string Outcome(const Grid& grid) {
    const int side = grid.GridSide;
    std::string text;
    for (int i = 0; i < grid.CellCount; ++i) {
        const std::string c = grid.CandidateText(static_cast<int16_t>((i % side) * side + i / side + 1));
        text += c.size() == 1 ? c[0] : '0';
    }
    text += " verdict " + std::to_string(grid.LastSolve.Verdict) + " hardest " +
            std::to_string(grid.LastSolve.Hardest) + " guesses " + std::to_string(grid.LastSolve.Guesses) + " uses";
    for (int t = 1; t <= kTechniqueCount; ++t) text += " " + std::to_string(grid.LastSolve.Uses[t]);
    return text;
}

std::vector<std::string> AllPuzzles() {
    std::vector<std::string> all(std::begin(kUnfinished), std::end(kUnfinished));
    all.insert(all.end(), std::begin(kFinished), std::end(kFinished));
    return all;
}

// Rows of a grid that is solved and keeps every clue of the puzzle.
void ExpectSolutionOf(const std::string& puzzle, const Grid& grid) {
    Grid check;
    Load(check, puzzle);
    const int side = grid.GridSide;
    for (int i = 0; i < grid.CellCount; ++i) {
        const int16_t cell = static_cast<int16_t>((i % side) * side + i / side + 1);
        check.Candidates[cell] = grid.Candidates[cell];
    }
    EXPECT_EQ(check.IsSolved(), -1) << Outcome(grid);
}

TEST(GridValue, TwoThreadsGetWhatOneThreadGets) {
    const auto puzzles = AllPuzzles();
    // One thread, the program's grid through its documented names.
    std::vector<std::string> expected;
    for (const auto& p : puzzles) {
        Load(ProgramGrid, p);
        SolvePuzzle();
        expected.push_back(Outcome(ProgramGrid));
    }
    EXPECT_EQ(expected[0].find(" verdict 0 "), 81u);  // the fixture still needs the search
    EXPECT_NE(expected[std::size(kUnfinished)].find(" verdict -1 "), std::string::npos);

    // Two threads at once, solving the puzzles in opposite orders, many times over: one
    // on the program's grid, one on a grid of its own.
    constexpr int kRounds = 20;
    std::vector<std::string> faults[2];
    auto work = [&](int who) {
        Grid own;
        Grid& grid = who == 0 ? ProgramGrid : own;
        for (int round = 0; round < kRounds; ++round)
            for (size_t k = 0; k < puzzles.size(); ++k) {
                const size_t i = who == 0 ? k : puzzles.size() - 1 - k;
                Load(grid, puzzles[i]);
                grid.SolvePuzzle();
                if (Outcome(grid) != expected[i]) faults[who].push_back(puzzles[i] + " -> " + Outcome(grid));
            }
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();
    EXPECT_TRUE(faults[0].empty()) << faults[0].front();
    EXPECT_TRUE(faults[1].empty()) << faults[1].front();
}

TEST(GridValue, ACopiedGridSolvesOnIndependently) {
    Grid a;
    Load(a, kFinished[0]);
    Grid b = a;
    Load(a, kFinished[1]);
    b.SolvePuzzle();
    Grid c;
    Load(c, kFinished[0]);
    c.SolvePuzzle();
    EXPECT_EQ(Outcome(b), Outcome(c));
    EXPECT_EQ(a.LastSolve.Verdict, 0);  // a was loaded afresh and not solved
}

TEST(GridValue, PassingOverFutileGuessesChangesNoOutcome) {
    auto puzzles = AllPuzzles();
    puzzles.push_back("." + std::string(kFinished[0]).substr(1));     // several solutions
    puzzles.push_back("12345678." + std::string(71, '.') + "9");       // none, no clash
    std::string clash = kFinished[1];
    clash[2] = '2';                                                    // clashing clues
    puzzles.push_back(clash);
    puzzles.push_back(std::string(80, '.') + "A");                     // not a symbol
    for (const auto& p : puzzles) {
        SCOPED_TRACE(p);
        Grid quick, thorough;
        thorough.PassOverFutileGuesses = false;
        Load(quick, p);
        Load(thorough, p);
        quick.SolvePuzzle();
        thorough.SolvePuzzle();
        EXPECT_EQ(Outcome(quick), Outcome(thorough));
        EXPECT_EQ(quick.Candidates, thorough.Candidates);
        EXPECT_EQ(quick.PendingCells[0], 0);
    }
}

// FindForcedByTrial as its procedure reads, on the documented operations alone: each
// candidate of each open cell tried with AssignCell on the grid as it was, the cells every
// trial made single with the same symbol, the lowest of them set and assigned.
int16_t ForcedByTrialStepByStep(Grid& grid) {
    const auto start = grid.Candidates;
    for (int16_t open = 1; open <= grid.CellCount; ++open) {
        if (std::popcount(start[open]) < 2) continue;
        std::map<int16_t, CandidateSet> agreed;
        bool first = true;
        for (CandidateSet rest = start[open]; rest; rest &= rest - 1) {
            grid.Candidates[open] = rest & (~rest + 1);
            grid.AssignCell(open);
            std::map<int16_t, CandidateSet> made;
            for (int16_t n = 1; n <= grid.CellCount; ++n)
                if (n != open && grid.Candidates[n] != start[n] && std::popcount(grid.Candidates[n]) == 1 &&
                    (first || (agreed.count(n) && agreed[n] == grid.Candidates[n])))
                    made[n] = grid.Candidates[n];
            agreed = made;
            first = false;
            grid.Candidates = start;
        }
        if (!agreed.empty()) {
            grid.Candidates[agreed.begin()->first] = agreed.begin()->second;
            grid.AssignCell(agreed.begin()->first);
            return -1;
        }
    }
    return 0;
}

// From a grid, the techniques before FindForcedByTrial to a stall, then FindForcedByTrial
// beside the step-by-step version, until it forces nothing.
void ExpectForcedByTrialAsStepByStep(Grid& grid) {
    for (;;) {
        while (grid.FindHiddenSingles() || grid.FindLockedInLines() || grid.FindLockedInBoxes() ||
               grid.FindHiddenSubsets() || grid.ResolveSquares() || grid.FindNakedPairs()) {
        }
        Grid stepByStep = grid;
        // A known answer only orders the trials: any answer, even a wrong one, changes nothing.
        Grid highestFirst = grid;
        highestFirst.AnswerKnown = true;
        for (int16_t n = 1; n <= grid.CellCount; ++n)
            highestFirst.KnownAnswer[n] = grid.Candidates[n] ? CandidateSet{1} << (std::bit_width(grid.Candidates[n]) - 1) : 0;
        const int16_t found = grid.FindForcedByTrial();
        ASSERT_EQ(found, ForcedByTrialStepByStep(stepByStep));
        ASSERT_EQ(grid.Candidates, stepByStep.Candidates);
        ASSERT_EQ(grid.PendingCells[0], 0);
        ASSERT_EQ(highestFirst.FindForcedByTrial(), found);
        ASSERT_EQ(highestFirst.Candidates, grid.Candidates);
        if (!found) return;
    }
}

// The trials are found through sets of cells per symbol rather than peer by peer; they
// must visit in AssignCell's order, which decides the outcome of a trial that runs into a
// contradiction. Grids after a guess (wrong ones included) give such trials. With an
// answer known, the trial of its symbol goes first.
TEST(GridValue, ForcedByTrialDoesWhatItsStepsSay) {
    for (const auto& p : AllPuzzles()) {
        SCOPED_TRACE(p);
        Grid grid;
        Load(grid, p);
        grid.ApplyGivens();
        ASSERT_NO_FATAL_FAILURE(ExpectForcedByTrialAsStepByStep(grid));
        const auto stalled = grid.Candidates;
        int guessed = 0;
        for (int16_t cell = 1; cell <= grid.CellCount && guessed < 4; ++cell) {
            if (std::popcount(stalled[cell]) < 2) continue;
            ++guessed;
            for (CandidateSet rest = stalled[cell]; rest; rest &= rest - 1) {
                grid.Candidates = stalled;
                grid.Candidates[cell] = rest & (~rest + 1);
                grid.AssignCell(cell);
                ASSERT_NO_FATAL_FAILURE(ExpectForcedByTrialAsStepByStep(grid));
            }
        }
    }
}

TEST(CompleteSearch, FinishesWhatGuessingLeavesUnsolved) {
    for (const char* p : kUnfinished) {
        SCOPED_TRACE(p);
        Grid grid;
        Load(grid, p);
        ASSERT_EQ(grid.SolvePuzzle(), 0);
        Load(grid, p);
        EXPECT_EQ(grid.SolveCompletely(), SearchResult::Solved);
        EXPECT_EQ(grid.LastSolve.Hardest, kCompleteSearch);
        EXPECT_STREQ(TechniqueName(grid.LastSolve.Hardest), "search");
        ExpectSolutionOf(p, grid);
    }
}

TEST(CompleteSearch, KeepsTheAnswerOfEveryPuzzleTheTechniquesSolve) {
    std::vector<std::string> puzzles(std::begin(kFinished), std::end(kFinished));
    // Two solutions or more (the first puzzle without its first clue): what the engine's
    // order picks stays the answer.
    puzzles.push_back("." + std::string(kFinished[0]).substr(1));
    for (const auto& p : puzzles) {
        SCOPED_TRACE(p);
        Grid techniques, complete;
        Load(techniques, p);
        ASSERT_EQ(techniques.SolvePuzzle(), -1);
        Load(complete, p);
        EXPECT_EQ(complete.SolveCompletely(), SearchResult::Solved);
        EXPECT_EQ(Outcome(complete), Outcome(techniques));
    }
}

TEST(CompleteSearch, CountsSolutionsUpToTheLimit) {
    std::string clash = kFinished[0];
    clash[1] = '4';  // a second 4 in the first row
    std::string foreign = kFinished[0];
    foreign[1] = 'A';  // not a symbol of a 9x9 grid
    struct Case {
        const char* name;
        std::string puzzle;
        int limit;
        uint64_t budget;
        int expect;
    };
    const Case cases[] = {
        {"one solution", kUnfinished[0], 2, 0, 1},
        {"one solution, 16x16", kFinished[4], 2, 0, 1},
        {"many, stopped at two", "1" + std::string(80, '.'), 2, 0, 2},
        {"many, stopped at one", std::string(81, '.'), 1, 0, 1},
        {"many, 16x16", std::string(256, '.'), 2, 0, 2},
        {"clashing clues", clash, 2, 0, 0},
        {"a clue that is not a symbol", foreign, 2, 0, 0},
        {"over the budget", kUnfinished[1], 2, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        Load(grid, c.puzzle);
        const auto before = grid.Candidates;
        EXPECT_EQ(grid.CountSolutions(c.limit, c.budget), c.expect);
        EXPECT_EQ(grid.Candidates, before);
    }
}

TEST(CompleteSearch, TellsAPuzzleWithoutSolution) {
    // Clues that do not clash, but the first row needs a 9 where column 8 already has one.
    const std::string puzzle = "12345678." + std::string(71, '.') + "9";
    std::string clash = kFinished[0];
    clash[1] = '4';
    for (const std::string& p : {puzzle, clash}) {
        Grid grid;
        Load(grid, p);
        EXPECT_EQ(grid.SolveCompletely(), SearchResult::NoSolution);
        EXPECT_EQ(grid.LastSolve.Verdict, 0);
        EXPECT_EQ(grid.CountSolutions(2), 0);
    }
}

TEST(CompleteSearch, StopsAtItsBudget) {
    Grid grid;
    Load(grid, kUnfinished[1]);
    EXPECT_EQ(grid.SolveCompletely(1), SearchResult::OverBudget);
    EXPECT_EQ(grid.LastSolve.Verdict, 0);
}

}  // namespace
