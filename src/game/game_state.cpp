// The game state shared by the game's files and the grid geometry in sound.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sudoku.h"
#include "game/game.h"

namespace mainGame {

// Keeps the state of play in one record, with references as short names for its fields, so a write
// through either shows in both, and maps zero-based columns and rows to cell indexes, pans and
// regions.
GameRecord Game;

std::string& CustomPuzzleFile = Game.customPuzzleFile;
SavedGameState& SavedGameStatus = Game.savedGame;
std::vector<std::string>& PlayerCells = Game.playerCells;
int16_t& CursorX = Game.cursorX;
int16_t& CursorY = Game.cursorY;
int16_t& CurrentRegion = Game.currentRegion;
int16_t& LastRegion = Game.lastRegion;
bool& GameRunning = Game.gameRunning;
bool& SolutionView = Game.solutionView;
bool& PuzzleComplete = Game.puzzleComplete;
int32_t& Score = Game.score;
int32_t& TimeLimit = Game.timeLimit;
int32_t& StartTick = Game.startTick;
int32_t& Elapsed = Game.elapsed;
int16_t& LastMinute = Game.lastMinute;
sound_device::SoundBuffer& EntryMarker = Game.entryMarker;
sound_device::SoundBuffer& ThemeLoop = Game.themeLoop;
sound_device::SoundBuffer& ClockSound = Game.clockSound;
sound_device::SoundBuffer& ChimeSound = Game.chimeSound;

int16_t CellIndex(int16_t x, int16_t y) {
    // Cells count down each column from 1, leaving slot 0 unused: on a 9x9 grid, x 2 and y 3 give
    // 2 * 9 + 3 + 1 = 22.
    return static_cast<int16_t>(x * sudoku::GridSide + y + 1);
}

int16_t CellPan(int16_t x) {
    switch (sudoku::BoxSize) {
    case 3: return static_cast<int16_t>(500 * x - 2000);
    // The 16x16 field lies 500 to the left of centre.
    case 4: return static_cast<int16_t>(500 * x - 4250);
    default: return 0;
    }
}

int16_t RegionOf(int16_t x, int16_t y) {
    const int16_t b = sudoku::BoxSize;
    // Regions count left to right, then down, from 1: with b 3, x 4 and y 7 give 1 + 1 + 3 * 2 =
    // 8.
    return static_cast<int16_t>(1 + x / b + b * (y / b));
}

}  // namespace mainGame
