#include "book/solve_for_player.h"

#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "platform/platform.h"

namespace puzzler {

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
    if (!sudoku::SolvePuzzle()) {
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
