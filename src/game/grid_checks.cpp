// The book's checks over the game's own grid: the book judges a grid it is given, the game
// gives it the player's.
#include <vector>

#include "book/checks.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/game.h"

namespace common {

namespace {

int CurrentBoxSize() { return sudoku::BoxSize == 4 ? 4 : 3; }

// A grid padded to the whole board, so a short array reads as empty cells.
std::vector<std::string> Padded(std::vector<std::string> cells) {
    const int box = CurrentBoxSize();
    cells.resize(static_cast<size_t>(box * box * box * box + 1), "0");
    return cells;
}

std::vector<std::string> CurrentGrid() { return Padded(mainGame::PlayerCells); }

}  // namespace

bool RowsComplete() { return RowsComplete(CurrentGrid().data(), CurrentBoxSize()); }
bool ColumnsComplete() { return ColumnsComplete(CurrentGrid().data(), CurrentBoxSize()); }
bool BoxesComplete() { return BoxesComplete(CurrentGrid().data(), CurrentBoxSize()); }
bool CheckSolution() {
    return CheckSolution(CurrentGrid().data(), CurrentBoxSize(), Padded(puzzler::PuzzleCells).data());
}
void WriteLostGame() { WriteLostGame(CurrentGrid().data(), CurrentBoxSize(), Padded(puzzler::PuzzleCells).data()); }

}  // namespace common
