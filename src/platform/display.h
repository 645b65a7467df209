// What the main window shows, for low-vision players and sighted companions: the grid as
// it stands during play, or the menu being heard. The game and the menus hand over plain
// data when it changes; the backend only marks itself dirty and draws once, the next time
// the window's queue is served. Nothing here is ever the only way to learn something: every
// state shown is also heard.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct GridView {
    int boxSize = 3;          // 3 (9x9) or 4 (16x16)
    // Row by row from the top-left, GridSide * GridSide characters: a symbol or '0' (empty).
    std::string cells;
    // Same shape: 'g' for a given, '.' for a cell the player may fill.
    std::string givens;
    int cursorX = 0;          // column from the left
    int cursorY = 0;          // row from the top
    bool solution = false;    // the solved grid is being walked
    bool making = false;      // a custom puzzle is being made

    bool operator==(const GridView&) const = default;
};

// The grid during play; replaces a menu on screen.
void ShowGrid(const GridView& grid);
// The time left and the score of a timed game, under the grid; timed = false hides them.
// Redraws only when the whole seconds change (the score falls every millisecond; it is
// shown as it stands then).
void ShowClock(bool timed, int32_t msLeft, int32_t score);
// A short flash of the cell (x, y) where an entry or a move was refused.
void FlashCell(int x, int y);
// The menu's title and the item being heard, in large letters; replaces the grid.
void ShowMenu(const std::string& title, const std::string& item);
// Yellow on black in place of the usual colours.
void SetHighContrast(bool on);

// Draws what changed since the last call, if anything. Called once per pump.
void RenderIfDirty();
// Full screen on and off (F11).
void ToggleFullScreen();

}  // namespace platform
