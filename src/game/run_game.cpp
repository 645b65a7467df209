// Running a game: set-up, the play loop, the end of the game and the solution view.
#include <cstdint>
#include <string>
#include <vector>

#include "store/settings.h"
#include "audio/message.h"
#include "audio/alerts.h"
#include "audio/modPAK.h"
#include "audio/playback.h"
#include "book/puzzler.h"
#include "book/solve_for_player.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"
#include "game/game_internal.h"
#include "game/custom_puzzle.h"
#include "game/saved_game.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace mainGame {

namespace {

using common::kModeCustom, common::kModeMaking, common::kModeTimed, common::kModeUntimed;

// The play loop speaks every cell, so it needs a symbol or "0" in each of them.
bool PuzzleServed() {
    const auto& cells = puzzler::PuzzleCells;
    if (static_cast<int>(cells.size()) < sudoku::CellCount + 1) return false;
    for (int n = 1; n <= sudoku::CellCount; ++n)
        if (cells[n].empty()) return false;
    return true;
}

// Book games (modes 0 and 1).
bool SetUpBookGame() {
    puzzler::InitPuzzleBook();
    sudoku::SetupGrid();
    puzzler::NewBookGame(common::DifficultyLevel);
    PlayerCells.assign(sudoku::CellCount + 1, "");  // filled below once the puzzle is served
    if (!PuzzleServed()) return false;  // the book has told the player already
    common::SaveSettings();
    if (common::GameMode == kModeTimed) SetTimeLimit();
    PlayerCells = puzzler::PuzzleCells;
    return true;
}

// The saved game, resumed untimed; false when there is none to play (the player was told).
bool ResumeSavedGame() {
    ResetAids();
    SavedGameStatus = SavedGameState::None;  // from here on the game in play
    if (!LoadSavedGame()) return false;
    puzzler::InitPuzzleBook();
    sudoku::SetupGrid();
    return true;
}

// A close of the window or a signal during play keeps the game as the saved game, and a
// puzzle being made as a custom puzzle.
void KeepOnClose() {
    if (SolutionView) return;
    if (common::GameMode == kModeMaking) KeepPuzzleOnClose();
    else KeepGameOnClose();
}

// The files the close hook would write, kept current for an end where it cannot run.
void KeepLastFilesCurrent() {
    if (SolutionView) platform::SetLastFiles({});
    else if (common::GameMode == kModeMaking) platform::SetLastFiles(PuzzleClosingFiles());
    else platform::SetLastFiles(GameClosingFiles());
}

// A custom puzzle from its file; false when the file cannot be played (the player was told).
bool SetUpCustomGame() {
    if (!LoadCustomPuzzle()) return false;
    common::SaveSettings();
    PlayerCells = puzzler::PuzzleCells;
    return true;
}

}  // namespace

void RunGame(YesNoQuestion ask) {
    bool resumed = false;
    const bool resume = SavedGameStatus == SavedGameState::ResumeAsked;
    // A resumed game brings its own notes and history (ResumeSavedGame).
    if (!resume) ResetAids();
    // The saved game first: it brings its own kind of game.
    if (resume) {
        if (!ResumeSavedGame()) return;
        resumed = true;
    } else if (common::GameMode == kModeMaking) {
        NewBlankPuzzle();
    } else if (common::GameMode == kModeCustom) {
        if (!SetUpCustomGame()) return;
    } else if (!SetUpBookGame()) {
        // Nothing to play: back to the main menu, nothing written.
        PlayFromStart(common::InvalidSound, 0, false);
        return;
    }

    if (common::CurrentTheme.empty()) common::CurrentTheme = common::ThemeList[0];
    CursorX = 0;
    CursorY = 0;
    CurrentRegion = LastRegion = RegionOf(0, 0);
    Score = 0;
    PuzzleComplete = false;

    modPAK::LoadPakSound(EntryMarker, common::CurrentTheme + "0.wav", 22050, 1);
    modPAK::LoadPakSound(ThemeLoop, common::CurrentTheme + "loop.wav", 22050, 2);
    common::CreateSoundBuffer(ClockSound, "sounds\\clock.wav");
    common::CreateSoundBuffer(ChimeSound, "sounds\\chime.wav");

    common::ActiveLoop = ThemeLoop;
    platform::SetCloseHook(KeepOnClose);
    PlayGame();
    platform::SetCloseHook(nullptr);
    platform::SetLastFiles({});

    if (SavedGameStatus == SavedGameState::KeptInPlay) {
        SavedGameStatus = SavedGameState::None;
    } else {
        if (resumed) RemoveSavedGame();  // the resumed game has ended
        if (common::GameMode == kModeTimed) EndTimedGame();
        else if (common::GameMode == kModeUntimed || common::GameMode == kModeCustom) EndUntimedGame();
        if (!PuzzleComplete && (common::GameMode == kModeUntimed || common::GameMode == kModeTimed)) {
            common::Say(common::Announced("sounds\\sollution.wav"));
            if (ask()) ShowSolution();
        }
    }

    if (common::GameMode == kModeMaking) SaveCustomPuzzle(ask);
    else common::SaveSettings();
    common::FadeOut(ThemeLoop);
    common::ActiveLoop = 0;
}

void PlayGame() {
    GameRunning = true;
    SolutionView = false;
    modPAK::PlayPakSound(common::CurrentTheme + "title.wav", 0, false, 22050, 1);
    common::FadeIn(ThemeLoop);
    const bool timed = common::GameMode == kModeTimed;
    if (timed) {
        StartTick = static_cast<int32_t>(platform::TickCount());
        sound_device::Play(ClockSound, true);
    }
    AnnounceCursor();
    // The image is made again only after a key: the game changes on keys alone, and making
    // it at every wake of a timed game would cost more than the game itself.
    int keptAtMark = -1;
    do {
        const int mark = common::KeyMark();
        if (mark != keptAtMark) {
            KeepLastFilesCurrent();
            keptAtMark = mark;
        }
        // Asleep until a key, or the next chime or the end of the time in a timed game.
        if (timed) {
            platform::WakeBy(NextClockEvent());
            // The window's clock shows whole seconds.
            const uint32_t elapsed = platform::TickCount() - static_cast<uint32_t>(StartTick);
            platform::WakeBy(static_cast<uint32_t>(StartTick) + (elapsed / 1000 + 1) * 1000);
        }
        common::WaitForKeys();
        if (timed) {
            ClockTick();
            UpdateScore();
        }
        HandleGameKeys();
    } while (GameRunning);
    if (timed) sound_device::Stop(ClockSound);
}

void ShowSolution() {
    puzzler::SolveForPlayer();
    PlayerCells = puzzler::PuzzleCells;
    GameRunning = true;
    SolutionView = true;
    AnnounceCursor();  // the cursor stays where the game left it
    do {
        common::WaitForKeys();
        HandleGameKeys();
    } while (GameRunning);
}

}  // namespace mainGame
