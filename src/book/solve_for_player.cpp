#include "book/solve_for_player.h"

#include <cstdint>

#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "platform/platform.h"

namespace puzzler {

namespace {

// Branchings the complete search may take: far more than any 9x9 puzzle needs, and about
// a second for the hardest 16x16 ones, after which the player hears that it could not be
// solved rather than wait on.
constexpr uint64_t kSearchBudget = 200000;

}  // namespace

void SolveForPlayer() {
    // The engine serves the window's queue at the start and end of its solve.
    sudoku::SetPumpHook(platform::ServeMessages);
    if (PuzzleCells.size() < static_cast<size_t>(sudoku::CellCount) + 1) {
        PuzzleCells.resize(sudoku::CellCount + 1, "0");
    }
    sudoku::ClearGrid();
    for (int n = 1; n <= sudoku::CellCount; ++n) {
        if (PuzzleCells[n] != "0") sudoku::SetGiven(static_cast<int16_t>(n), PuzzleCells[n]);
    }
    // The techniques and guessing first, so that every puzzle they solve keeps their
    // answer; the complete search finishes the others.
    if (sudoku::SolveCompletely(kSearchBudget) != sudoku::SearchResult::Solved) {
        platform::ShowMessage(
            "Could not solve this puzzle\r\nThis one is extremely difficult, is impossible or has multiple solutions",
            "");
    }
    for (int n = 1; n <= sudoku::CellCount; ++n) {
        const std::string solved = sudoku::CandidateText(static_cast<int16_t>(n));
        if (solved.size() == 1) PuzzleCells[n] = solved;
    }
}

}  // namespace puzzler
