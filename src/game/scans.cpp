// Scanning announcements: a whole column, row or region cell by cell, the coordinates and
// the region of the cursor.
#include <cstdint>
#include <string>

#include "platform/pause.h"
#include "store/settings.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "game/game_internal.h"

namespace mainGame {

namespace {

// Basic mode says what is about to be scanned.
void ScanIntroduction(const char* word, int32_t number) {
    if (common::AdvancedMode) return;
    common::Say(common::ScanMessage(word, number));
    PlayCentredFromStart(common::Beeps[0], true);
    common::PauseUnlessPressed(250);
}

void RegionBeep(int32_t pan) {
    PlayFromStart(common::Beeps[1], pan, true);
}

// The pause before each cell: shorter while Shift hurries the scan (SayCell then shortens
// the cell itself). True when a key ended it.
bool BeforeCell() {
    constexpr int32_t kGapMs = 100, kFastGapMs = 40;
    return common::PauseUnlessPressed(ShiftHeld() ? kFastGapMs : kGapMs);
}

}  // namespace

void ScanColumn(int16_t x) {
    ScanIntroduction("sounds\\column.wav", x + 1);
    int16_t last = RegionOf(x, 0);
    for (int16_t i = 0; i < sudoku::GridSide; ++i) {
        // A key ends the scan; the play loop then acts on it.
        if (BeforeCell()) return;
        if (RegionOf(x, i) != last && !common::AdvancedMode) {
            RegionBeep(CellPan(x));
            last = RegionOf(x, i);
            if (common::PauseUnlessPressed(250)) return;
        }
        SayCell(x, i, true);
    }
}

void ScanRow(int16_t y) {
    ScanIntroduction("sounds\\row.wav", y + 1);
    int16_t last = RegionOf(0, y);
    for (int16_t i = 0; i < sudoku::GridSide; ++i) {
        if (BeforeCell()) return;
        if (RegionOf(i, y) != last && !common::AdvancedMode) {
            // Between the cell left and the cell entered.
            RegionBeep(CellPan(i) - 250);
            last = RegionOf(i, y);
            if (common::PauseUnlessPressed(250)) return;
        }
        SayCell(i, y, true);
    }
}

void ScanRegion(int16_t r) {
    ScanIntroduction("sounds\\region.wav", r);
    const int16_t b = sudoku::BoxSize;
    const int16_t x0 = static_cast<int16_t>(b * ((r - 1) % b));
    const int16_t y0 = static_cast<int16_t>(b * ((r - 1) / b));
    for (int16_t y = y0; y < y0 + b; ++y) {
        if (common::PauseUnlessPressed(250)) return;
        for (int16_t x = x0; x < x0 + b; ++x) {
            if (BeforeCell()) return;
            SayCell(x, y, true);
        }
        if (!common::AdvancedMode) {
            if (common::PauseUnlessPressed(100)) return;
            // At the region's right edge, leading to the next line.
            common::PlaySoundNP("sounds\\slidedown.wav", CellPan(static_cast<int16_t>(x0 + b - 1)), true);
        }
    }
}

void SayCoordinates() {
    common::Say(common::CoordinatesMessage(!common::AdvancedMode, CursorX + 1, CursorY + 1));
}

void SayRegion() {
    common::Say(common::RegionMessage(!common::AdvancedMode, RegionOf(CursorX, CursorY)));
}

}  // namespace mainGame
