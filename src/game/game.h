// A game from set-up to end: the play loop, cursor and entry, scans, clock and score.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_device.h"

namespace mainGame {

// What the saved game means for the game about to run, or running.
enum class SavedGameState {
    None,
    ResumeAsked,  // the main menu chose it: RunGame resumes it
    KeptInPlay,   // F7 saved the game in play and ended it: no end of game follows
};

// Everything the game module owns, in one record. The names below it are references to its
// members, so the game's files (and the menus and tests that set them) read as before, and
// GameRecord{} is the state of a program that has played nothing yet.
struct GameRecord {
    // Set by the menus for the next RunGame.
    std::string customPuzzleFile;  // a file in "puzzles", "" for none
    SavedGameState savedGame = SavedGameState::None;
    // The player's grid, indexed 0..CellCount by cell number (element 0 is no cell): a
    // symbol or "0" for an empty cell. Starts as a copy of the puzzle.
    std::vector<std::string> playerCells;
    int16_t cursorX = 0, cursorY = 0;            // column from the left, row from the top
    int16_t currentRegion = 0, lastRegion = 0;   // region of the cursor, region last beeped
    bool gameRunning = false;
    bool solutionView = false;
    bool puzzleComplete = false;
    // Timed games, in milliseconds. They keep their values from one game to the next.
    int32_t score = 0;
    int32_t timeLimit = 0;
    int32_t startTick = 0;
    int32_t elapsed = 0;
    int16_t lastMinute = 0;  // whole minutes elapsed when the chime last played
    // Theme sounds, created for every game.
    sound_device::SoundBuffer entryMarker = 0;
    sound_device::SoundBuffer themeLoop = 0;
    sound_device::SoundBuffer clockSound = 0;
    sound_device::SoundBuffer chimeSound = 0;
};
extern GameRecord Game;

extern std::string& CustomPuzzleFile;
extern SavedGameState& SavedGameStatus;
extern std::vector<std::string>& PlayerCells;
extern int16_t &CursorX, &CursorY;
extern int16_t &CurrentRegion, &LastRegion;
extern bool& GameRunning;
extern bool& SolutionView;
extern bool& PuzzleComplete;
extern int32_t& Score;
extern int32_t& TimeLimit;
extern int32_t& StartTick;
extern int32_t& Elapsed;
extern int16_t& LastMinute;
extern sound_device::SoundBuffer& EntryMarker;
extern sound_device::SoundBuffer& ThemeLoop;
extern sound_device::SoundBuffer& ClockSound;
extern sound_device::SoundBuffer& ChimeSound;

// ---- running a game --------------------------------------------------------------
// A yes/no question put to the player (true for yes): the menus' own, given by whoever
// runs the game, so the game asks it without knowing the menus.
using YesNoQuestion = bool (*)();
// ask: to hear the solution of a game lost, to try storing a made puzzle again.
void RunGame(YesNoQuestion ask);
void PlayGame();
void ShowSolution();

// ---- cursor and entry ------------------------------------------------------------
void HandleGameKeys();
int16_t CellIndex(int16_t x, int16_t y);
int16_t CellPan(int16_t x);
int16_t RegionOf(int16_t x, int16_t y);
void SayCell(int16_t x, int16_t y, bool wait);
void AnnounceCursor();
void AnnounceRegionChange();
void EnterSymbol(int16_t x, int16_t y);
void NextCellSymbol(int16_t x, int16_t y);
void PreviousCellSymbol(int16_t x, int16_t y);

// ---- scans -----------------------------------------------------------------------
void ScanColumn(int16_t x);
void ScanRow(int16_t y);
void ScanRegion(int16_t r);
void SayCoordinates();
void SayRegion();

// ---- clock, score and the end of a game ---------------------------------------------
void SetTimeLimit();
void ClockTick();
void UpdateScore();
// The tick of the next chime or of the end of the time, whichever comes first.
uint32_t NextClockEvent();
void SayTimeLeft(int32_t ms);
void EndTimedGame();
void EndUntimedGame();

}  // namespace mainGame

namespace common {
// The book's checks (book/checks.h) over the player's grid, mainGame::PlayerCells at
// sudoku::BoxSize.
bool RowsComplete();
bool ColumnsComplete();
bool BoxesComplete();
// The log names the puzzle (puzzler::PuzzleCells) below the player's grid.
bool CheckSolution();
// The lost-game log of the game in play, whatever its grid holds (a game lost on time).
void WriteLostGame();
}  // namespace common
