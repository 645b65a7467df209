// The game state shared by the game's files and the grid geometry in sound.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sudoku.h"
#include "game/game.h"

namespace mainGame {

std::string CustomPuzzleFile;
SavedGameState SavedGameStatus = SavedGameState::None;
std::vector<std::string> PlayerCells;
int16_t CursorX = 0, CursorY = 0;
int16_t CurrentRegion = 0, LastRegion = 0;
bool GameRunning = false;
bool SolutionView = false;
bool PuzzleComplete = false;
int32_t Score = 0;
int32_t TimeLimit = 0;
int32_t StartTick = 0;
int32_t Elapsed = 0;
int16_t LastMinute = 0;
sound_device::SoundBuffer EntryMarker = 0;
sound_device::SoundBuffer ThemeLoop = 0;
sound_device::SoundBuffer ClockSound = 0;
sound_device::SoundBuffer ChimeSound = 0;

int16_t CellIndex(int16_t x, int16_t y) {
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
    return static_cast<int16_t>(1 + x / b + b * (y / b));
}

}  // namespace mainGame
