// The clock and score of a timed game, the time left, and the verdict at the end of a game.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "store/settings.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "book/checks.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"
#include "game/game_internal.h"
#include "platform/platform.h"

namespace mainGame {

void SetTimeLimit() {
    TimeLimit = (6 - common::DifficultyLevel) * sudoku::BoxSize * 60000 + 600000;
}

void ClockTick() {
    Elapsed = static_cast<int32_t>(platform::TickCount() - static_cast<uint32_t>(StartTick));
    const int16_t minutes = static_cast<int16_t>(Elapsed / 60000);
    if (minutes != LastMinute) {
        PlayCentredFromStart(ChimeSound, false);
        LastMinute = minutes;
    }
    if (Elapsed > TimeLimit) {
        common::PlaySoundNP("sounds\\bell.wav", 0, true);
        GameRunning = false;
    }
}

uint32_t NextClockEvent() {
    const int64_t nextMinute = (static_cast<int64_t>(LastMinute) + 1) * 60000;
    const int64_t next = std::min<int64_t>(nextMinute, static_cast<int64_t>(TimeLimit) + 1);
    return static_cast<uint32_t>(StartTick) + static_cast<uint32_t>(next);
}

void UpdateScore() {
    const double base = common::DifficultyLevel * 10000000.0 + 40000000.0;
    // Falls linearly from base to 0 at the time limit; rounded half to even. The pass that
    // finds the time run out comes a little past the limit: the score stays at 0 there
    // rather than turning negative for F6 to speak. Each hint costs the score a minute.
    const double charged = static_cast<double>(Elapsed) + static_cast<double>(HintsUsed) * kHintPenaltyMs;
    const double score = base - (base / TimeLimit) * charged;
    Score = std::max<int32_t>(0, static_cast<int32_t>(std::nearbyint(score)));
    ShowClockOnScreen();
}

void SayTimeLeft(int32_t ms) {
    common::Say(common::TimeLeftMessage(ms));
}

void EndTimedGame() {
    common::Say(common::Recording("sounds\\gameover.wav"));
    if (Elapsed >= TimeLimit) {
        // Time ran out: the grid is not judged, but the game is lost, and logged as one.
        common::WriteLostGame();
        return;
    }
    if (common::CheckSolution()) {
        PuzzleComplete = true;
        common::Say(common::Recording("sounds\\complete.wav"));
        common::Say(common::FinalScoreMessage(Score));
        if (Score > common::HighScore) {
            common::Say(common::Announced("sounds\\nhs.wav"));
            common::HighScore = Score;
            common::SaveSettings();
        }
    } else {
        common::Say(common::Recording("sounds\\incomplete.wav"));
    }
}

void EndUntimedGame() {
    common::Say(common::Recording("sounds\\gameover.wav"));
    if (common::CheckSolution()) {
        PuzzleComplete = true;
        common::Say(common::Recording("sounds\\complete.wav"));
    } else {
        common::Say(common::Recording("sounds\\incomplete.wav"));
    }
}

}  // namespace mainGame
