// What the main window is handed during play: the grid as it stands after moves and
// entries, a flash where the invalid sound answers, the clock of a timed game once a
// second, and no drawing while nothing changes.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/virtual/virtual_display.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace k = common::keys;
using Screen = vplat::DisplayState::Screen;

// 9x9: the solved symbol where x + y is even, empty where it is odd.
std::string Checkered() {
    std::string t;
    const std::string symbols = "123456789";
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) t += (x + y) % 2 ? '0' : symbols[static_cast<size_t>((x + 3 * (y % 3) + y / 3) % 9)];
    return t;
}

char CellShown(int x, int y) { return vplat::Display().grid.cells[static_cast<size_t>(y * 9 + x)]; }
char GivenMark(int x, int y) { return vplat::Display().grid.givens[static_cast<size_t>(y * 9 + x)]; }

class ViewTest : public GameTest {};

TEST_F(ViewTest, GridFollowsMovesAndEntries) {
    StartGrid(3, Checkered());
    AnnounceCursor();
    const auto& d = vplat::Display();
    ASSERT_EQ(d.screen, Screen::Grid);
    EXPECT_EQ(d.grid.boxSize, 3);
    // Row by row: (0, 0) is a given "1", (1, 0) empty; (0, 1) is the cell below.
    EXPECT_EQ(CellShown(0, 0), '1');
    EXPECT_EQ(GivenMark(0, 0), 'g');
    EXPECT_EQ(CellShown(1, 0), '0');
    EXPECT_EQ(GivenMark(1, 0), '.');
    EXPECT_EQ(CellShown(1, 1), puzzler::PuzzleCells[CellIndex(1, 1)][0]);
    EXPECT_EQ(d.grid.cursorX, 0);
    EXPECT_EQ(d.grid.cursorY, 0);

    Keys({k::Right, k::D5, k::Down, k::Right});
    EXPECT_EQ(CellShown(1, 0), '5');
    EXPECT_EQ(GivenMark(1, 0), '.');  // an entry, not a given
    EXPECT_EQ(d.grid.cursorX, 2);
    EXPECT_EQ(d.grid.cursorY, 1);

    // Ctrl steps the symbol; "0" clears it again.
    Keys({k::Up, k::Left});
    Chord(k::LeftCtrl, k::Down);
    EXPECT_EQ(CellShown(1, 0), '6');
    Keys({k::D0});
    EXPECT_EQ(CellShown(1, 0), '0');
    EXPECT_FALSE(d.dirty);  // all of it drawn by the pumps since
}

TEST_F(ViewTest, RefusalsFlashTheCursorCell) {
    StartGrid(3, Checkered());
    AnnounceCursor();
    const auto& d = vplat::Display();
    Keys({k::D3});  // (0, 0) is a given
    EXPECT_EQ(d.flashes, 1);
    EXPECT_EQ(d.flashX, 0);
    EXPECT_EQ(d.flashY, 0);
    Keys({k::Down, k::Left});  // against the left edge at (0, 1)
    EXPECT_EQ(d.flashes, 2);
    EXPECT_EQ(d.flashY, 1);
    Keys({k::Right, k::Right, k::D4});  // (2, 1) is empty: no flash
    EXPECT_EQ(d.flashes, 2);
    EXPECT_EQ(CellShown(2, 1), '4');
}

TEST_F(ViewTest, DrawsOnlyWhenSomethingChanged) {
    StartGrid(3, Checkered());
    AnnounceCursor();
    platform::PumpMessages();
    const int before = vplat::Display().renders;
    common::Pause(5000);  // nothing pressed
    EXPECT_EQ(vplat::Display().renders, before);
    Keys({k::Right});
    EXPECT_EQ(vplat::Display().renders, before + 1);
    // The same cell announced again (a jump to the top row it is on) draws nothing new.
    Chord(k::LeftAlt, k::Up);
    EXPECT_EQ(vplat::Display().renders, before + 1);
}

TEST_F(ViewTest, TimedGameShowsTheClockOncePerSecond) {
    StartGrid(3, Checkered());
    common::GameMode = 1;
    common::DifficultyLevel = 0;
    SetTimeLimit();
    StartTick = static_cast<int32_t>(vplat::Clock());
    AnnounceCursor();
    platform::PumpMessages();
    const int before = vplat::Display().renders;
    const int32_t shownBefore = vplat::Display().secondsLeft;
    const uint32_t until = vplat::Clock() + 3000;
    while (vplat::Clock() < until) {
        platform::PumpMessages();
        ClockTick();
        UpdateScore();
    }
    platform::PumpMessages();
    const auto& d = vplat::Display();
    EXPECT_TRUE(d.timed);
    EXPECT_EQ(d.secondsLeft, (TimeLimit - Elapsed) / 1000);
    EXPECT_EQ(shownBefore - d.secondsLeft, 4);  // the first turn comes at once, then every 1000 ms
    // The score as it stood when the second last turned.
    EXPECT_GE(d.score, Score);
    EXPECT_LT(d.score, 40000000);
    // One drawing for each turn of the second, not one a millisecond.
    EXPECT_EQ(d.renders - before, shownBefore - d.secondsLeft);

    common::GameMode = 0;
    AnnounceCursor();
    platform::PumpMessages();
    EXPECT_FALSE(vplat::Display().timed);
}

}  // namespace
}  // namespace gametest
