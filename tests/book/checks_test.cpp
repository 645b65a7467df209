/*
 * Tests the functions that judge whether a filled grid is complete and that log a lost game. Grids
 * are built from a formula, spoiled in one place or by a different formula, and handed over either
 * directly with a box size or through the game's own global cells. A grid that fails the check is
 * written to the lost-game log, which the tests read back byte by byte. The fixture gives each
 * test its own temporary program and data folders, so the logs never mix. The general log writer
 * and the file search by pattern are tested in the same folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "book/checks.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "platform/virtual/virtual_platform.h"
#include "support/host.h"

namespace fs = std::filesystem;

namespace {

// A grid of side n uses the first n of these, so "A" is a symbol at 16x16 but not at 9x9. "0" is
// not among them and marks an empty cell.
const std::string kSymbols = "123456789ABCDEFG";

// A grid in cell-number order: cells[x * side + y + 1].
struct Grid {
    int box;
    // Room for the 256 cells of a 16x16 grid plus slot 0, which stays unused because cells count
    // from 1.
    std::string cells[257];
    int Side() const { return box * box; }
    // x is the column and y the row, and numbers run down a column first: on a 9x9 grid At(1, 0)
    // is cell 10.
    std::string& At(int x, int y) { return cells[x * Side() + y + 1]; }
};

// value(x, y) is a 0-based symbol index.
Grid MakeGrid(int box, const std::function<int(int, int)>& value) {
    Grid g{box, {}};
    const int side = g.Side();
    // The modulo lets a formula run past the last symbol and start again at the first.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) g.At(x, y) = std::string(1, kSymbols[value(x, y) % side]);
    return g;
}

Grid Solved(int box) {
    // Each row is shifted by one box against the row above, and by one more at each new band of
    // boxes, so rows, columns and boxes all hold every symbol. For box 3, column 4, row 2 the
    // value is 6 + 0 + 4 = 10, which wraps to 1, the symbol "2".
    return MakeGrid(box, [box](int x, int y) { return y * box + y / box + x; });
}

class ChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, so the folders set below are not undone by it.
        vplat::Reset();
        folder_ = testhost::MakeTempFolder("tavimo_checks_").string();
        ASSERT_FALSE(folder_.empty());
        vplat::SetProgramFolder(folder_);
        vplat::SetDataFolder(folder_ + "/data");
    }
    void TearDown() override {
        // The error code form keeps a file that cannot be removed from throwing during teardown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // A log that does not exist reads as an empty string.
    std::string Log() {
        std::ifstream in(LogPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The player's lost-game log lives in the per-user data folder.
    std::string LogPath() const { return folder_ + "/data/tavimo/lostgame.log"; }
    std::string folder_;
};

TEST_F(ChecksTest, EachUnitKindJudgedOnItsOwn) {
    struct Case {
        const char* name;
        std::function<Grid(int)> make;
        bool rows, columns, boxes;
    };
    // Each row gives the expected answer for rows, columns and boxes apart, so a check that looks
    // at the wrong kind of unit fails in at least one of them.
    const Case cases[] = {
        {"solved", Solved, true, true, true},
        // Every row and column complete, the boxes not.
        {"latin square", [](int b) { return MakeGrid(b, [](int x, int y) { return x + y; }); }, true, true, false},
        // Column x holds every symbol, each row only one.
        {"columns only", [](int b) { return MakeGrid(b, [](int, int y) { return y; }); }, false, true, false},
        {"rows only", [](int b) { return MakeGrid(b, [](int x, int) { return x; }); }, true, false, false},
        // Each box holds every symbol, rows and columns repeat.
        {"boxes only",
         [](int b) { return MakeGrid(b, [b](int x, int y) { return (y % b) * b + x % b; }); }, false, false,
         true},
        {"one empty cell",
         [](int b) {
             Grid g = Solved(b);
             // One empty cell lies in one row, one column and one box, so it is enough to fail all
             // three checks.
             g.At(b, b + 1) = "0";
             return g;
         },
         false, false, false},
        {"empty strings",
         [](int b) {
             Grid g = Solved(b);
             // A cell with no text at all has to count as empty, just like "0".
             g.At(0, 0) = "";
             return g;
         },
         false, false, false},
    };
    for (int box : {3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " box " + std::to_string(box));
            Grid g = c.make(box);
            EXPECT_EQ(common::RowsComplete(g.cells, box), c.rows);
            EXPECT_EQ(common::ColumnsComplete(g.cells, box), c.columns);
            EXPECT_EQ(common::BoxesComplete(g.cells, box), c.boxes);
        }
    }
}

TEST_F(ChecksTest, SymbolsOutsideTheGridDoNotCount) {
    // "A" is no symbol of a 9x9 grid; replacing the 9 of a row must not pass that row.
    Grid g = Solved(3);
    // Row 0 becomes "12345678A": nine different characters, so counting distinct ones is not
    // enough to judge it.
    for (int x = 0; x < 9; ++x)
        if (g.At(x, 0) == "9") g.At(x, 0) = "A";
    EXPECT_FALSE(common::RowsComplete(g.cells, 3));
}

TEST_F(ChecksTest, SolvedGridLeavesTheLogAlone) {
    // An output stream does not make folders, so the log's folder has to exist before the earlier
    // text is put there.
    fs::create_directories(folder_ + "/data/tavimo");
    std::ofstream(LogPath()) << "earlier game";
    for (int box : {3, 4}) {
        Grid g = Solved(box);
        EXPECT_TRUE(common::CheckSolution(g.cells, box));
    }
    EXPECT_EQ(Log(), "earlier game");
}

TEST_F(ChecksTest, OneEmptyCellIsLoggedAsADash) {
    Grid g = Solved(3);
    g.At(4, 2) = "0";  // column 4, row 2
    EXPECT_FALSE(common::CheckSolution(g.cells, 3));
    // The log has a heading, a blank line, one line for each row of the grid and a closing blank
    // line, all ending in "\r\n". The time is the virtual clock's, not the computer's, which is
    // why it can be written out here.
    const std::string expected =
        "Game Lost on 2007-12-14 12:07:00\r\n"
        "\r\n"
        "123456789\r\n"
        "456789123\r\n"
        "7891-3456\r\n"
        "234567891\r\n"
        "567891234\r\n"
        "891234567\r\n"
        "345678912\r\n"
        "678912345\r\n"
        "912345678\r\n"
        "\r\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST_F(ChecksTest, DuplicateInARowIsLoggedAsEntered) {
    Grid g = Solved(3);
    g.At(8, 0) = "1";  // row 0 now reads 123456781
    EXPECT_FALSE(common::CheckSolution(g.cells, 3));
    // The blank line in front ties the match to the top row, and the repeated "1" is logged as it
    // was entered, with no dash.
    EXPECT_NE(Log().find("\r\n\r\n123456781\r\n456789123\r\n"), std::string::npos);
}

TEST_F(ChecksTest, SixteenBySixteenLayout) {
    platform::LocalTime t;
    // One-digit month, day, hour, minute and second show that the heading pads each to two digits.
    t.year = 2026, t.month = 3, t.day = 9, t.hour = 7, t.minute = 5, t.second = 4;
    vplat::SetNow(t);
    Grid g = Solved(4);
    g.At(15, 15) = "0";
    EXPECT_FALSE(common::CheckSolution(g.cells, 4));
    std::string expected = "Game Lost on 2026-03-09 07:05:04\r\n\r\n";
    for (int y = 0; y < 16; ++y) {
        // The inner loop runs over x because the log goes row by row, while the cells are stored
        // column by column.
        for (int x = 0; x < 16; ++x) expected += (x == 15 && y == 15) ? std::string("-") : g.At(x, y);
        expected += "\r\n";
    }
    expected += "\r\n";
    EXPECT_EQ(Log(), expected);
    // The text above was built with the same At() as the grid; this literal row would show it if
    // both had columns and rows swapped.
    EXPECT_NE(Log().find("\r\n\r\n123456789ABCDEFG\r\n"), std::string::npos);
}

TEST_F(ChecksTest, SecondLostGameReplacesTheFirst) {
    Grid first = Solved(3);
    first.At(0, 0) = "0";
    EXPECT_FALSE(common::CheckSolution(first.cells, 3));
    Grid second = Solved(3);
    second.At(8, 8) = "0";
    platform::LocalTime t;
    // Only the year is set; the other fields keep their defaults, which print as January 1 at
    // midnight.
    t.year = 2008;
    vplat::SetNow(t);
    EXPECT_FALSE(common::CheckSolution(second.cells, 3));
    const std::string log = Log();
    // rfind from the end gives the last heading; finding it at position 0 means that it is the
    // only one.
    EXPECT_EQ(log.rfind("Game Lost on ", std::string::npos), 0u);
    EXPECT_EQ(log.find("-23456789"), std::string::npos);
    EXPECT_NE(log.find("91234567-\r\n\r\n"), std::string::npos);
    // Nine lines of 9 symbols and "\r\n" are 9 * 11 = 99 characters, and the closing blank line
    // adds 2. Any rest of the first log would make the file longer.
    EXPECT_EQ(log.size(), std::string("Game Lost on 2008-01-01 00:00:00\r\n\r\n").size() + 9 * 11 + 2);
}

TEST_F(ChecksTest, GameGridIsJudgedAtTheGameBoxSize) {
    for (int box : {3, 4}) {
        SCOPED_TRACE(box);
        Grid g = Solved(box);
        sudoku::BoxSize = static_cast<int16_t>(box);
        // Copies box to the fourth power cells plus the unused slot 0: 82 strings for box 3 and
        // 257 for box 4. The call without arguments then takes these cells and sudoku::BoxSize.
        mainGame::PlayerCells.assign(g.cells, g.cells + box * box * box * box + 1);
        EXPECT_TRUE(common::CheckSolution());
        // Boxes only: the 16x16 reading of a 9x9 grid (or the reverse) would not agree.
        Grid boxes = MakeGrid(box, [box](int x, int y) { return (y % box) * box + x % box; });
        mainGame::PlayerCells.assign(boxes.cells, boxes.cells + box * box * box * box + 1);
        EXPECT_TRUE(common::BoxesComplete());
        EXPECT_FALSE(common::RowsComplete());
        EXPECT_FALSE(common::ColumnsComplete());
    }
    // A grid shorter than the board reads as empty cells: lost, not a crash.
    sudoku::BoxSize = 4;
    // Slot 0 and 81 cells, where a 16x16 board needs 256. As 81 = 5 * 16 + 1, only the top row
    // gets a sixth "1".
    mainGame::PlayerCells.assign(82, "1");
    EXPECT_FALSE(common::CheckSolution());
    // Cells 1..81 run down the first five columns and the top of the sixth.
    EXPECT_NE(Log().find("\r\n\r\n111111----------\r\n11111-----------\r\n"), std::string::npos);
    EXPECT_NE(Log().find("\r\n11111-----------\r\n\r\n"), std::string::npos);
    // These are globals shared by all tests of the program, so they are put back to empty.
    mainGame::PlayerCells.clear();
    sudoku::BoxSize = 0;
}

TEST_F(ChecksTest, WriteLogAppendsOrReplaces) {
    // With false the line goes to the end, and the first call also creates the file. The writer
    // adds the "\r\n" itself.
    common::WriteLog("notes.log", "one", false);
    common::WriteLog("notes.log", "two", false);
    {
        // Closed before the next write: Windows removes no file that is open.
        std::ifstream in(folder_ + "/data/tavimo/notes.log", std::ios::binary);
        // The extra brackets around the first iterator keep this from being read as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, "one\r\ntwo\r\n");
    }
    // With true the two earlier lines are gone and only the new one is left.
    common::WriteLog("notes.log", "three", true);
    std::ifstream again(folder_ + "/data/tavimo/notes.log", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "three\r\n");
}

TEST_F(ChecksTest, UnwritableLogOnlyShowsTheMessage) {
    // The program folder does not exist either, so the log cannot end up there.
    vplat::SetProgramFolder(folder_ + "/missing");
    // The player's data folder cannot be made: it lies under a plain file.
    std::ofstream(folder_ + "/plain") << "x";
    vplat::SetDataFolder(folder_ + "/plain/data");
    Grid g = Solved(3);
    g.At(0, 0) = "0";
    // The verdict on the grid stays the same when the log cannot be written.
    EXPECT_FALSE(common::CheckSolution(g.cells, 3));
    // Exactly one message, and an ASSERT because the next lines index it.
    ASSERT_EQ(vplat::Messages().size(), 1u);
    EXPECT_EQ(vplat::Messages()[0].text, "Write log info error.");
    EXPECT_EQ(vplat::Messages()[0].title, "");
}

TEST_F(ChecksTest, FileExistsLooksInTheNamedFolder) {
    // An empty folder name means the program folder, which SetUp pointed at the test's own.
    EXPECT_FALSE(common::FileExists("saved.sds", ""));
    std::ofstream(folder_ + "/saved.sds") << "x";
    fs::create_directory(folder_ + "/puzzles");
    fs::create_directory(folder_ + "/puzzles/sub.usp");  // a folder is not a file
    EXPECT_TRUE(common::FileExists("saved.sds", ""));
    // Upper and lower case are treated as equal, whatever the host's file system does.
    EXPECT_TRUE(common::FileExists("SAVED.SDS", ""));
    EXPECT_TRUE(common::FileExists("*.sds", ""));
    // The whole name has to match; the beginning of one is not enough.
    EXPECT_FALSE(common::FileExists("saved.sd", ""));
    EXPECT_FALSE(common::FileExists("*.usp", "puzzles"));
    std::ofstream(folder_ + "/puzzles/14-12-07P7.usp") << "x";
    EXPECT_TRUE(common::FileExists("*.usp", "puzzles"));
    // The folder may also be given as a full path, and "?" stands for exactly one character, here
    // the 7.
    EXPECT_TRUE(common::FileExists("14-12-07P?.usp", folder_ + "/puzzles"));
    // A named folder is searched alone: the file in the program folder is not found from there.
    EXPECT_FALSE(common::FileExists("saved.sds", "puzzles"));
}

}  // namespace
