// The grid handed to the main window whenever play changes it, for low-vision players and
// for whoever watches beside the player. Drawing happens later, once, in the pump.
#include <cstdint>

#include "store/settings.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "game/game_internal.h"
#include "platform/display.h"

namespace mainGame {

// Copies the grid, cursor and mode into a fresh view for the window, then sends the clock as well.
// Nothing is sent while the grid has no size or a cell array is too short for it. The clock and
// the cursor flash can also be sent alone.
void ShowGridOnScreen() {
    const int side = sudoku::GridSide;
    if (side <= 0 || PlayerCells.size() < static_cast<size_t>(side * side + 1) ||
        puzzler::PuzzleCells.size() < PlayerCells.size())
        return;
    platform::GridView view;
    view.boxSize = sudoku::BoxSize;
    view.cells.assign(static_cast<size_t>(side * side), '0');
    view.givens.assign(static_cast<size_t>(side * side), '.');
    for (int16_t y = 0; y < side; ++y) {
        for (int16_t x = 0; x < side; ++x) {
            const int16_t n = CellIndex(x, y);
            // The view runs row by row from 0, unlike the game's arrays: on a 9x9 grid, x 2 and y
            // 3 read n 22 and fill 3 * 9 + 2 = 29.
            const size_t at = static_cast<size_t>(y * side + x);
            const std::string& given = puzzler::PuzzleCells[n];
            const std::string& entry = PlayerCells[n];
            // A given wins over an entry; a cell with neither keeps the '0' and '.' assigned
            // above.
            if (!given.empty() && given != "0") {
                view.cells[at] = given[0];
                view.givens[at] = 'g';
            } else if (!entry.empty()) {
                view.cells[at] = entry[0];
            }
        }
    }
    view.cursorX = CursorX;
    view.cursorY = CursorY;
    view.solution = SolutionView;
    view.making = common::GameMode == common::kModeMaking;
    platform::ShowGrid(view);
    ShowClockOnScreen();
}

void ShowClockOnScreen() { platform::ShowClock(common::GameMode == common::kModeTimed, TimeLimit - Elapsed, Score); }

void FlashCursorCell() { platform::FlashCell(CursorX, CursorY); }

}  // namespace mainGame
