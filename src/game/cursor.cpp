// Cursor navigation and cell entry: how the grid sounds and how the player writes in it.
#include <cstdint>
#include <string>

#include "platform/pause.h"
#include "store/settings.h"
#include "audio/message.h"
#include "audio/modPAK.h"
#include "audio/playback.h"
#include "audio/speech.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"
#include "game/game_internal.h"
#include "game/saved_game.h"
#include "input/actions.h"
#include "input/keyboard.h"
#include "platform/platform.h"

namespace mainGame {

namespace {

using actions::GameActions;
using actions::SymbolKey;
namespace sd = sound_device;

constexpr int32_t kLoopStep = 250;
constexpr int32_t kLoopQuietest = -4500;
constexpr int32_t kLoopLoudestStep = -250;
const char* const kSymbolCycle = "0123456789ABCDEFG";

// With Shift held a scanned cell is heard for at most this long, and never longer than its
// own sound, so that every cell goes by faster than when it is heard to its end.
constexpr int32_t kFastCellMs = 100;       // advanced mode
constexpr int32_t kFastCellBasicMs = 250;  // basic mode

// Waits while the cell's sound plays, at most ms; a press ends it (and is left waiting).
void HearCellAtMost(int32_t ms) {
    const uint32_t t0 = platform::TickCount();
    while (sd::GetStatus(common::CurrentSound) == sd::kStatusPlaying &&
           platform::TickCount() - t0 < static_cast<uint32_t>(ms)) {
        if (common::TypeAhead()) return;
        platform::WakeBy(t0 + static_cast<uint32_t>(ms));
        platform::PumpMessages();
    }
}

void EdgeSound(int32_t pan) {
    FlashCursorCell();
    PlayFromStart(common::InvalidSound, pan, true);
}

void RefuseEntry() {
    FlashCursorCell();
    PlayFromStart(common::InvalidSound, CellPan(CursorX), false);
}

// Steps the player's symbol of a cell along "0", "1".. the last symbol, and back to "0".
void StepCellSymbol(int16_t x, int16_t y, int step) {
    const int16_t n = CellIndex(x, y);
    if (puzzler::PuzzleCells[n] != "0") {
        RefuseEntry();
        return;
    }
    PlayFromStart(common::Beeps[2], CellPan(x), true);
    common::PauseUnlessPressed(100);
    const int count = sudoku::GridSide + 1;  // "0" and the symbols
    const std::string& current = PlayerCells[n];
    int position = 0;
    for (int i = 0; i < count; ++i)
        if (!current.empty() && current[0] == kSymbolCycle[i]) position = i;
    position = (position + step + count) % count;
    // A passing symbol leaves the notes of the other cells alone.
    WriteCell(n, kSymbolCycle[position], false);
    ShowGridOnScreen();
    SayCell(x, y, false);
}

}  // namespace

void SayCell(int16_t x, int16_t y, bool wait) {
    bool fast = false;
    if (wait && ShiftHeld()) {
        fast = true;
        wait = false;
    }
    const int16_t n = CellIndex(x, y);
    const std::string& given = puzzler::PuzzleCells[n];
    const std::string& entry = PlayerCells[n];
    if (entry == "0" || given != "0") {
        modPAK::PlayPakSound(common::CurrentTheme + given + ".wav", CellPan(x), wait, 22050, 1);
    } else {
        PlayFromStart(EntryMarker, CellPan(x), false);
        modPAK::PlayPakSound(common::CurrentTheme + entry + ".wav", CellPan(x), wait, 22050, 1);
    }
    if (fast) HearCellAtMost(common::AdvancedMode ? kFastCellMs : kFastCellBasicMs);
}

void AnnounceCursor() {
    ShowGridOnScreen();
    if (!common::AdvancedMode) AnnounceRegionChange();
    const int16_t n = CellIndex(CursorX, CursorY);
    const bool notes = !SolutionView && static_cast<size_t>(n) < CellNotes.size() && CellNotes[n] != 0 &&
                       PlayerCells[n] == "0";
    SayCell(CursorX, CursorY, notes);
    // A cell with notes: a short cue after its sound, unless a key is already waiting.
    if (notes && !common::TypeAhead()) common::PlaySoundNP("sounds\\notecue.wav", CellPan(CursorX), false);
}

void AnnounceRegionChange() {
    // The beep sits between the cell left and the cell entered.
    int32_t offset = 0;
    if (GameActions.MoveLeft) offset = 250;
    if (GameActions.MoveRight) offset = -250;
    const int16_t r = RegionOf(CursorX, CursorY);
    CurrentRegion = r;
    if (r != LastRegion) {
        PlayFromStart(common::Beeps[1], CellPan(CursorX) + offset, true);
        LastRegion = r;
        common::PauseUnlessPressed(250);
    }
}

void EnterSymbol(int16_t x, int16_t y) {
    if (NoteMode && !SolutionView) {
        ToggleNote(x, y, SymbolKey);
        SymbolKey.clear();
        return;
    }
    // Letters are symbols only on 16x16.
    const bool allowed =
        !SymbolKey.empty() && (static_cast<unsigned char>(SymbolKey[0]) <= 64 || sudoku::BoxSize >= 4);
    const int16_t n = CellIndex(x, y);
    if (allowed && puzzler::PuzzleCells[n] == "0") {
        PlayFromStart(common::Beeps[2], CellPan(x), true);
        common::PauseUnlessPressed(100);
        WriteCell(n, SymbolKey[0], true);
        SymbolKey.clear();
        AnnounceCursor();
    } else {
        RefuseEntry();
    }
}

void NextCellSymbol(int16_t x, int16_t y) { StepCellSymbol(x, y, +1); }

void PreviousCellSymbol(int16_t x, int16_t y) { StepCellSymbol(x, y, -1); }

void HandleGameKeys() {
    actions::PollActions();
    const actions::GameActionsRecord& a = GameActions;
    const int16_t last = static_cast<int16_t>(sudoku::GridSide - 1);

    if (a.ToggleAdvanced) {
        if (common::AdvancedMode) {
            common::Say(common::Recording("sounds\\basic.wav"));
            common::AdvancedMode = false;
        } else {
            common::Say(common::Recording("sounds\\advanced.wav"));
            common::AdvancedMode = true;
        }
    }
    // A held key repeats no event: come back for the next step without sleeping.
    if (a.LoopQuieter || a.LoopLouder) platform::WakeBy(platform::TickCount());
    if (a.LoopQuieter && sd::GetVolume(ThemeLoop) > kLoopQuietest) {
        sd::SetVolume(ThemeLoop, sd::GetVolume(ThemeLoop) - kLoopStep);
        common::Pause(100);
    }
    if (a.LoopFull) sd::SetVolume(ThemeLoop, sd::kVolumeFull);
    if (a.LoopMute) sd::SetVolume(ThemeLoop, sd::kVolumeSilent);
    // F3 stops at -250 or just above; only F4 gives full volume back.
    if (a.LoopLouder && sd::GetVolume(ThemeLoop) < kLoopLoudestStep) {
        sd::SetVolume(ThemeLoop, sd::GetVolume(ThemeLoop) + kLoopStep);
        common::Pause(100);
    }
    if (a.NextSymbol) NextCellSymbol(CursorX, CursorY);
    if (a.PreviousSymbol) PreviousCellSymbol(CursorX, CursorY);
    if (a.Undo) UndoStep();
    if (a.Redo) RedoStep();
    if (a.MoveDown) {
        if (CursorY < last) ++CursorY;
        else EdgeSound(CellPan(CursorX));
        AnnounceCursor();
    }
    if (a.MoveLeft) {
        if (CursorX > 0) --CursorX;
        else EdgeSound(CellPan(CursorX) - 500);
        AnnounceCursor();
    }
    if (a.MoveRight) {
        if (CursorX < last) ++CursorX;
        else EdgeSound(CellPan(CursorX) + 500);
        AnnounceCursor();
    }
    if (a.MoveUp) {
        if (CursorY > 0) --CursorY;
        else EdgeSound(CellPan(CursorX));
        AnnounceCursor();
    }
    if (a.EndGame) GameRunning = false;
    if (a.Save && !SolutionView && SaveGame()) {
        SavedGameStatus = SavedGameState::KeptInPlay;
        GameRunning = false;
    }
    if (a.ScanColumn) ScanColumn(CursorX);
    if (a.ScanRegion) ScanRegion(RegionOf(CursorX, CursorY));
    if (a.ScanRow) ScanRow(CursorY);
    if (a.SayCoordinates) SayCoordinates();
    if (a.SayRegion) SayRegion();
    // A game without a clock has neither time nor score to tell: one word says so, where
    // zeros (or the figures of an earlier timed game) would mislead.
    const bool timed = common::GameMode == common::kModeTimed;
    if ((a.SayScore || a.SayTimeLeft) && !timed) common::Say(common::Announced("sounds\\untimed.wav"));
    if (a.SayScore && timed) common::Say(common::ScoreMessage(Score));
    if (a.SayTimeLeft && timed) SayTimeLeft(TimeLimit - Elapsed);
    if (a.ToggleNoteMode) {
        if (SolutionView) PlayFromStart(common::InvalidSound, CellPan(CursorX), false);
        else ToggleNoteMode();
    }
    if (a.SayNotes) SayNotes(CursorX, CursorY);
    if (a.CountSymbols) SaySymbolCounts();
    if (a.CountEmpty) SayEmptyCounts();
    if (a.Hint) SayHint();
    if (a.SayAgain) common::SayAgain();
    if (!SymbolKey.empty()) EnterSymbol(CursorX, CursorY);
    if (a.JumpBottom) {
        CursorY = last;
        AnnounceCursor();
    }
    if (a.JumpLeft) {
        CursorX = 0;
        AnnounceCursor();
    }
    if (a.JumpRight) {
        CursorX = last;
        AnnounceCursor();
    }
    if (a.JumpTop) {
        CursorY = 0;
        AnnounceCursor();
    }
}

}  // namespace mainGame
