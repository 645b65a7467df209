// Grid geometry in sound, time limits, the score, the clock and the spoken time left.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace gametest {
namespace {

using namespace mainGame;

// Checks the arithmetic and the clock behind a running game: where a cell lies in number, sound
// and region, how long a level lasts, what the score is worth and what the player hears about
// time. The functions under test share global state rather than taking it as arguments, so each
// case sets box size and level first, then calls the setup function, then reads the result. The
// later tests use the fixture's simulated clock and compare the sounds heard since a noted moment.
TEST(GeometryTest, CellNumbersPansAndRegionsOnBothGrids) {
    struct Case {
        int box;
        int16_t x, y;
        int16_t cell, pan, region;
    };
    // Cells are numbered down the columns, x * side + y + 1, so (3, 2) on the 9x9 grid is 3 * 9 +
    // 2 + 1 = 30. Regions run across instead: (8, 0) is region 3 but (0, 8) is region 7. Pan moves
    // 500 per column; on 16x16 it runs from -4250 to 3250, not symmetric about 0.
    const Case cases[] = {
        {3, 0, 0, 1, -2000, 1},   {3, 0, 8, 9, -2000, 7},    {3, 8, 0, 73, 2000, 3},
        {3, 8, 8, 81, 2000, 9},   {3, 4, 4, 41, 0, 5},       {3, 3, 2, 30, -500, 2},
        {3, 2, 3, 22, -1000, 4},  {4, 0, 0, 1, -4250, 1},    {4, 15, 0, 241, 3250, 4},
        {4, 0, 15, 16, -4250, 13}, {4, 15, 15, 256, 3250, 16}, {4, 5, 9, 90, -1750, 10},
    };
    for (const Case& c : cases) {
        sudoku::BoxSize = static_cast<int16_t>(c.box);
        sudoku::SetupGrid();
        EXPECT_EQ(CellIndex(c.x, c.y), c.cell) << c.box << " " << c.x << "," << c.y;
        EXPECT_EQ(CellPan(c.x), c.pan) << c.box << " " << c.x;
        EXPECT_EQ(RegionOf(c.x, c.y), c.region) << c.box << " " << c.x << "," << c.y;
    }
}

TEST(ClockTest, TimeLimitsByLevelAndGrid) {
    // Three minutes fewer per level here, four on 16x16; both end at 10 for level 6.
    const int minutes9[] = {28, 25, 22, 19, 16, 13, 10};
    const int minutes16[] = {34, 30, 26, 22, 18, 14, 10};
    for (int level = 0; level <= 6; ++level) {
        common::DifficultyLevel = static_cast<uint8_t>(level);
        sudoku::BoxSize = 3;
        SetTimeLimit();
        EXPECT_EQ(TimeLimit, minutes9[level] * 60000) << "9x9 level " << level;
        sudoku::BoxSize = 4;
        SetTimeLimit();
        EXPECT_EQ(TimeLimit, minutes16[level] * 60000) << "16x16 level " << level;
    }
}

TEST(ClockTest, ScoreFallsFromTheLevelsBaseToZeroRoundedToNearest) {
    struct Case {
        int level, box;
        int32_t elapsed;
        int32_t score;
    };
    // The base is 40000000 plus 10000000 per level, scaled by the share of time left: level 6
    // after 1 ms gives 100000000 * 599999 / 600000. That product does not fit in 32 bits.
    const Case cases[] = {
        {2, 3, 660000, 30000000},   // half of 22 minutes at level 2
        {2, 3, 0, 60000000},        {0, 3, 0, 40000000},  {6, 4, 0, 100000000},
        {0, 3, 1680000, 0},         {6, 3, 600000, 0},
        {6, 3, 1, 99999833},        // 99999833.33
        {6, 3, 2, 99999667},        // 99999666.67: rounded, not cut
        {4, 4, 540000, 40000000},   // half of 18 minutes at level 4
        {6, 3, 600001, 0},          // the pass that finds the time run out
    };
    for (const Case& c : cases) {
        common::DifficultyLevel = static_cast<uint8_t>(c.level);
        sudoku::BoxSize = static_cast<int16_t>(c.box);
        SetTimeLimit();
        Elapsed = c.elapsed;
        UpdateScore();
        EXPECT_EQ(Score, c.score) << "level " << c.level << " box " << c.box << " at " << c.elapsed;
    }
}

class ClockFlowTest : public GameTest {};

TEST_F(ClockFlowTest, TimeLeftIsSpokenInMinutesAndSecondsWithTheirWords) {
    struct Case {
        int32_t ms;
        std::vector<std::string> words;
    };
    const std::string n = "sounds\\numbers\\";
    // Minutes and seconds are both cut toward zero, so 1679999 ms is 27 minutes 59 seconds and
    // -5500 is minus 5. Each part carries its own minus, zero takes the plural word, and 1 and -1
    // the singular.
    const Case cases[] = {
        {61000, {n + "1.wav", "sounds\\minute.wav", n + "1.wav", "sounds\\second.wav"}},
        {120000, {n + "2.wav", "sounds\\minutes.wav", n + "zero.wav", "sounds\\seconds.wav"}},
        {1679999, {n + "20.wav", n + "7.wav", "sounds\\minutes.wav", n + "50.wav", n + "9.wav",
                   "sounds\\seconds.wav"}},
        {999, {n + "zero.wav", "sounds\\minutes.wav", n + "zero.wav", "sounds\\seconds.wav"}},
        // After the time has run out: a negative time, spoken with "minus".
        {-61000, {n + "minus.wav", n + "1.wav", "sounds\\minute.wav", n + "minus.wav", n + "1.wav",
                  "sounds\\second.wav"}},
        {-5500, {n + "zero.wav", "sounds\\minutes.wav", n + "minus.wav", n + "5.wav", "sounds\\seconds.wav"}},
        {-1, {n + "zero.wav", "sounds\\minutes.wav", n + "zero.wav", "sounds\\seconds.wav"}},
    };
    for (const Case& c : cases) {
        const uint32_t t = vplat::Clock();
        SayTimeLeft(c.ms);
        EXPECT_EQ(NamesSince(t), c.words) << c.ms;
    }
}

TEST_F(ClockFlowTest, ClockChimesEachNewMinuteAndRingsTheBellPastTheLimit) {
    StartGrid(3, std::string(81, '0'));
    common::CreateSoundBuffer(ChimeSound, "sounds\\chime.wav");
    TimeLimit = 150000;
    LastMinute = 0;
    StartTick = static_cast<int32_t>(vplat::Clock());
    const uint32_t t0 = vplat::Clock();
    // Nothing here bounds the loop: it ends only when the game is marked as over, once the limit
    // has passed.
    while (GameRunning) {
        platform::PumpMessages();
        ClockTick();
    }
    std::vector<std::string> heard;
    // Whole-second division hides the few milliseconds by which a pass may overshoot the minute.
    for (const Heard& h : HeardSince(t0)) heard.push_back(std::to_string((h.time - t0) / 1000) + "s " + h.name);
    EXPECT_EQ(heard, (std::vector<std::string>{"60s sounds\\chime.wav", "120s sounds\\chime.wav",
                                               "150s sounds\\bell.wav"}));
    EXPECT_GT(Elapsed, TimeLimit);
    EXPECT_EQ(LastMinute, 2);

    // The next timed game starts with the minutes of this one still noted: it chimes at once.
    GameRunning = true;
    // Elapsed time restarts near 0, so the current minute is 0 while 2 is still noted. A chime
    // therefore needs only a different minute, not a higher one.
    StartTick = static_cast<int32_t>(vplat::Clock());
    const uint32_t t1 = vplat::Clock();
    platform::PumpMessages();
    ClockTick();
    EXPECT_EQ(NamesSince(t1), std::vector<std::string>{"sounds\\chime.wav"});
    EXPECT_EQ(LastMinute, 0);
    EXPECT_TRUE(GameRunning);
}

}  // namespace
}  // namespace gametest
