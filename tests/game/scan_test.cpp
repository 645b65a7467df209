// Scans of a column, a row and a region, the coordinates and the region number.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace k = common::keys;

class ScanTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGrid(3, std::string(81, '0'));
    }
    // Runs a scan (or any call) and returns what it made heard, with its duration.
    template <typename F>
    std::vector<std::string> Run(F scan, uint32_t* duration = nullptr) {
        platform::PumpMessages();  // apart from what the last call started at its very end
        const uint32_t t = vplat::Clock();
        scan();
        if (duration) *duration = vplat::Clock() - t;
        return NamesAndPansSince(t);
    }
};

std::vector<std::string> Intro(const char* word, int number) {
    return {"sounds\\scanning.wav@0", std::string("sounds\\") + word + ".wav@0",
            "sounds\\numbers\\" + std::to_string(number) + ".wav@0", "sounds\\beep0.wav@0"};
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ScanTest, ColumnInBasicModeBeepsAtEachNewRegion) {
    const std::string cell = "numbers/0.wav@-2000", beep = "sounds\\beep1.wav@-2000";
    uint32_t took = 0;
    EXPECT_EQ(Run([] { ScanColumn(0); }, &took),
              Join(Intro("column", 1), {cell, cell, cell, beep, cell, cell, cell, beep, cell, cell, cell}));
    // Every cell is waited for: intro, 9 x (100 + cell), 2 x (beep + 250).
    const uint32_t expected = 2 * kWordMs + kNumberMs + kBeepMs + 250 + 9 * (100 + kCellMs) + 2 * (kBeepMs + 250);
    EXPECT_NEAR(took, expected, 30);
    EXPECT_EQ(CursorX, 0);
    EXPECT_EQ(CursorY, 0);
}

TEST_F(ScanTest, RowBeepsBetweenTheColumnsOfTwoRegions) {
    PlayerCells[CellIndex(4, 6)] = "7";  // an entry is heard with its marker
    std::vector<std::string> cells;
    for (int x = 0; x < 9; ++x) {
        const std::string pan = std::to_string(500 * x - 2000);
        if (x == 3) cells.push_back("sounds\\beep1.wav@-750");
        if (x == 6) cells.push_back("sounds\\beep1.wav@750");
        if (x == 4) cells.push_back("numbers/0.wav@" + pan);  // the marker
        cells.push_back((x == 4 ? "numbers/7.wav@" : "numbers/0.wav@") + pan);
    }
    EXPECT_EQ(Run([] { ScanRow(6); }), Join(Intro("row", 7), cells));
}

TEST_F(ScanTest, RegionLineByLineWithTheSlideDownAtItsRightEdge) {
    std::vector<std::string> cells;
    for (int line = 0; line < 3; ++line) {
        cells.insert(cells.end(), {"numbers/0.wav@-500", "numbers/0.wav@0", "numbers/0.wav@500"});
        cells.push_back("sounds\\slidedown.wav@500");
    }
    EXPECT_EQ(Run([] { ScanRegion(5); }), Join(Intro("region", 5), cells));

    // Region 9 of 16x16: the cells (4..7, 8..11), slide-down at column 7.
    StartGrid(4, std::string(256, '0'));
    const std::vector<std::string> heard = Run([] { ScanRegion(10); });
    ASSERT_EQ(heard.size(), 4u + 4u * 5u);
    EXPECT_EQ(heard[4], "numbers/0.wav@-2250");
    EXPECT_EQ(heard[7], "numbers/0.wav@-750");
    EXPECT_EQ(heard[8], "sounds\\slidedown.wav@-750");
}

TEST_F(ScanTest, AdvancedModeStartsAtOnceWithoutBeepsOrSlides) {
    common::AdvancedMode = true;
    EXPECT_EQ(Run([] { ScanColumn(8); }), std::vector<std::string>(9, "numbers/0.wav@2000"));
    std::vector<std::string> row;
    for (int x = 0; x < 9; ++x) row.push_back("numbers/0.wav@" + std::to_string(500 * x - 2000));
    EXPECT_EQ(Run([] { ScanRow(0); }), row);
    EXPECT_EQ(Run([] { ScanRegion(1); }).size(), 9u);
}

TEST_F(ScanTest, ShiftSpeedsTheScanUp) {
    common::AdvancedMode = true;
    uint32_t normal = 0, fast = 0, entries = 0, basicFast = 0;
    Run([] { ScanColumn(0); }, &normal);
    vplat::SetKey(k::LeftShift, true);
    common::PollKeyboard();
    Run([] { ScanColumn(0); }, &fast);
    // Nine cells: 100 ms before each and 100 ms after each in place of its length.
    EXPECT_EQ(fast, 1800u);
    EXPECT_NEAR(normal, 9 * (100 + kCellMs), 10);
    // After a player's entry no pause follows at all.
    for (int y = 0; y < 9; ++y) PlayerCells[CellIndex(0, y)] = "4";
    Run([] { ScanColumn(0); }, &entries);
    EXPECT_EQ(entries, 900u);
    // Basic mode pauses 250 ms after each cell.
    common::AdvancedMode = false;
    for (int y = 0; y < 9; ++y) PlayerCells[CellIndex(0, y)] = "0";
    vplat::SetKey(k::RightShift, true);
    vplat::SetKey(k::LeftShift, false);
    common::PollKeyboard();
    const std::vector<std::string> heard = Run([] { ScanColumn(0); }, &basicFast);
    EXPECT_EQ(heard.size(), 4u + 9u + 2u);
    const uint32_t expected = 2 * kWordMs + kNumberMs + kBeepMs + 250 + 9 * (100 + 250) + 2 * (kBeepMs + 250);
    EXPECT_NEAR(basicFast, expected, 30);
}

TEST_F(ScanTest, CoordinatesAndRegionOfTheCursor) {
    const std::string n = "sounds\\numbers\\";
    EXPECT_EQ(Run([] { SayCoordinates(); }),
              (std::vector<std::string>{"sounds\\coords.wav@0", n + "1.wav@0", "sounds\\beep0.wav@0", n + "1.wav@0"}));
    // The beep is not waited for: the row number starts with it.
    const std::vector<Heard> h = HeardSince(vplat::Clock() - kNumberMs - 1);
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(h[h.size() - 2].time, h.back().time);

    CursorX = 7;
    CursorY = 5;
    EXPECT_EQ(Run([] { SayRegion(); }), (std::vector<std::string>{"sounds\\region.wav@0", n + "6.wav@0"}));
    common::AdvancedMode = true;
    EXPECT_EQ(Run([] { SayCoordinates(); }),
              (std::vector<std::string>{n + "8.wav@0", "sounds\\beep0.wav@0", n + "6.wav@0"}));
    EXPECT_EQ(Run([] { SayRegion(); }), std::vector<std::string>{n + "6.wav@0"});
    EXPECT_EQ(CursorX, 7);
    EXPECT_EQ(LastRegion, 1);  // asking changes nothing
}

}  // namespace
}  // namespace gametest
