// The book's checks over the game's own grid: the book judges a grid it is given, the game
// gives it the player's.
#include <vector>

#include "book/checks.h"
#include "engine/sudoku.h"
#include "game/game.h"

namespace common {

namespace {

int CurrentBoxSize() { return sudoku::BoxSize == 4 ? 4 : 3; }

// PlayerCells padded to the whole grid, so a short array reads as empty cells.
std::vector<std::string> CurrentGrid() {
    const int box = CurrentBoxSize();
    std::vector<std::string> cells = mainGame::PlayerCells;
    cells.resize(static_cast<size_t>(box * box * box * box + 1), "0");
    return cells;
}

}  // namespace

bool RowsComplete() { return RowsComplete(CurrentGrid().data(), CurrentBoxSize()); }
bool ColumnsComplete() { return ColumnsComplete(CurrentGrid().data(), CurrentBoxSize()); }
bool BoxesComplete() { return BoxesComplete(CurrentGrid().data(), CurrentBoxSize()); }
bool CheckSolution() { return CheckSolution(CurrentGrid().data(), CurrentBoxSize()); }

}  // namespace common
