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

// A theme whose empty-cell sound is short and whose symbols are long, as the real ones are.
class ShiftScanTest : public ScanTest {
protected:
    static constexpr int kEmptyMs = 50, kSymbolMs = 400;

    void SetUp() override {
        ScanTest::SetUp();
        const auto src = Folder() / "paksrc-shift";
        for (char c : std::string("0123456789ABCDEFG")) {
            const auto path = src / "numbers" / (std::string(1, c) + ".wav");
            std::filesystem::create_directories(path.parent_path());
            const std::string wav = Wav(c == '0' ? kEmptyMs : kSymbolMs);
            std::ofstream(path, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));
        }
        std::vector<uint8_t> pak;
        std::string error;
        ASSERT_TRUE(pakfmt::PackFolder(common::Utf8FromPath(src), pak, error)) << error;
        WriteFile("themes.des", std::string(pak.begin(), pak.end()));
        ASSERT_TRUE(modPAK::OpenPak("themes.des"));
        StartGrid(3, std::string(81, '0'));
        // The top row: givens in columns 0, 4 and 8, the player's entries in 1 and 5.
        for (int x : {0, 4, 8}) puzzler::PuzzleCells[CellIndex(x, 0)] = PlayerCells[CellIndex(x, 0)] = "5";
        for (int x : {1, 5}) PlayerCells[CellIndex(x, 0)] = "4";
    }

    // How long each cell of the top row's scan lasts: from its sound to the next cell's, the
    // last one to the end of the scan (region beeps fall inside, the same either way).
    std::vector<uint32_t> CellTimes(bool shift) {
        vplat::SetKey(k::LeftShift, shift);
        common::PollKeyboard();
        platform::PumpMessages();
        const uint32_t t = vplat::Clock();
        ScanRow(0);
        const uint32_t end = vplat::Clock();
        std::vector<uint32_t> onsets;
        for (const Heard& h : HeardSince(t))
            if (h.name.rfind("numbers/", 0) == 0 && (onsets.empty() || onsets.back() != h.time))
                onsets.push_back(h.time);
        onsets.push_back(end);
        std::vector<uint32_t> out;
        for (size_t i = 0; i + 1 < onsets.size(); ++i) out.push_back(onsets[i + 1] - onsets[i]);
        vplat::SetKey(k::LeftShift, false);
        common::PollKeyboard();
        return out;
    }
};

TEST_F(ShiftScanTest, EveryCellGoesFasterWithShiftThanWithout) {
    for (bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "basic");
        common::AdvancedMode = advanced;
        const std::vector<uint32_t> normal = CellTimes(false), fast = CellTimes(true);
        ASSERT_EQ(normal.size(), 9u);
        ASSERT_EQ(fast.size(), 9u);
        uint32_t normalAll = 0, fastAll = 0;
        for (size_t x = 0; x < 9; ++x) {
            EXPECT_LT(fast[x], normal[x]) << "column " << x;
            normalAll += normal[x];
            fastAll += fast[x];
        }
        // A given is cut to a quarter second (a tenth in advanced mode), an empty cell is
        // heard whole, and the pause between cells shrinks.
        const uint32_t cap = advanced ? 100 : 250;
        EXPECT_NEAR(fast[8], cap, 5) << "the last given";
        EXPECT_NEAR(normal[8], kSymbolMs, 5);
        EXPECT_NEAR(fast[7], kEmptyMs + 40, 5) << "an empty cell";
        EXPECT_NEAR(normal[7], kEmptyMs + 100, 5);
        EXPECT_LT(fastAll, normalAll) << fastAll << " ms with Shift, " << normalAll << " ms without";
    }
}

TEST_F(ScanTest, CoordinatesAndRegionOfTheCursor) {
    const std::string n = "sounds\\numbers\\";
    EXPECT_EQ(Run([] { SayCoordinates(); }),
              (std::vector<std::string>{"sounds\\coords.wav@0", n + "1.wav@0", "sounds\\beep0.wav@0", n + "1.wav@0"}));
    // The beep is waited for: the row number comes after it, not on top of it.
    const std::vector<Heard> h = HeardSince(vplat::Clock() - kNumberMs - kBeepMs - 5);
    ASSERT_GE(h.size(), 2u);
    EXPECT_EQ(h[h.size() - 2].name, "sounds\\beep0.wav");
    EXPECT_GE(h.back().time, h[h.size() - 2].time + kBeepMs);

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
