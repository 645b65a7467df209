// The seven techniques on small fixtures: a fresh grid (every cell open) with a few cells
// written by hand, so that only the pattern under test can fire.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

using namespace enginetest;
using namespace sudoku;

namespace {

struct Cells {
    int x, y;
    const char* text;
};

// A technique case: cells to write, the flag expected, and cells to check afterwards.
struct TechniqueCase {
    const char* name;
    int16_t boxSize;
    std::vector<Cells> setup;
    int16_t expectResult;
    std::vector<Cells> expect;
};

void RunCases(const std::vector<TechniqueCase>& cases, int16_t (*technique)()) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshGrid(c.boxSize);
        for (const auto& s : c.setup) Put(s.x, s.y, s.text);
        const auto before = AllText();
        EXPECT_EQ(technique(), c.expectResult);
        for (const auto& e : c.expect) EXPECT_EQ(Text(e.x, e.y), e.text) << "cell " << e.x << "," << e.y;
        if (c.expectResult == 0) {
            EXPECT_EQ(AllText(), before) << "a call that found nothing changed the grid";
        }
        EXPECT_EQ(PendingCells[0], 0);
    }
}

// Column 0 solved in rows 0..5 with 2, 5, 6, 7, 8, 9; the three open cells follow.
std::vector<Cells> ColumnWithThreeOpen(const char* a, const char* b, const char* c) {
    return {{0, 0, "2"}, {0, 1, "5"}, {0, 2, "6"}, {0, 3, "7"}, {0, 4, "8"},
            {0, 5, "9"}, {0, 6, a},   {0, 7, b},   {0, 8, c}};
}

TEST(Techniques, HiddenSingles) {
    const char* no1 = "23456789";
    RunCases(
        {
            {"1 and 4 twice, 3 three times: nothing", 3, ColumnWithThreeOpen("13", "134", "34"), 0, {}},
            {"1 has one place", 3, ColumnWithThreeOpen("13", "34", "34"), -1,
             {{0, 6, "1"}, {0, 7, "34"}, {1, 7, "23456789"}, {5, 6, "23456789"}}},
            // Placing 1 leaves 2 with one place in the same box; the box is tallied again
            // at once, so 2 is placed in this call.
            {"a box is scanned again after a placement", 3,
             {{0, 0, "12"}, {0, 1, "23"}, {0, 2, "34"}, {1, 0, "34"}, {1, 1, "5"}, {1, 2, "6"},
              {2, 0, "7"}, {2, 1, "8"}, {2, 2, "9"}},
             -1, {{0, 0, "1"}, {0, 1, "2"}, {0, 2, "34"}, {1, 0, "34"}}},
            {"untouched grid", 4, {}, 0, {}},
            // Two single places for 1 that see each other (no consistent grid): the unit
            // scanned first wins. Box 0 allows 1 only at (1,1), column 5 only at (5,1).
            {"boxes before columns", 3,
             {{0, 0, no1}, {0, 1, no1}, {0, 2, no1}, {1, 0, no1}, {1, 2, no1}, {2, 0, no1},
              {2, 1, no1}, {2, 2, no1}, {5, 0, no1}, {5, 2, no1}, {5, 3, no1}, {5, 4, no1},
              {5, 5, no1}, {5, 6, no1}, {5, 7, no1}, {5, 8, no1}},
             -1, {{1, 1, "1"}, {5, 1, no1}}},
            // Column 0 allows 1 only at (0,4), row 3 only at (1,3); both lie in box 1.
            {"columns before rows", 3,
             {{0, 0, no1}, {0, 1, no1}, {0, 2, no1}, {0, 3, no1}, {0, 5, no1}, {0, 6, no1},
              {0, 7, no1}, {0, 8, no1}, {2, 3, no1}, {3, 3, no1}, {4, 3, no1}, {5, 3, no1},
              {6, 3, no1}, {7, 3, no1}, {8, 3, no1}},
             -1, {{0, 4, "1"}, {1, 3, no1}}},
        },
        FindHiddenSingles);
}

TEST(Techniques, LockedInLines) {
    const char* no7 = "12345689";
    RunCases(
        {
            {"7 of column 0 only in its first box", 3,
             {{0, 3, no7}, {0, 4, no7}, {0, 5, no7}, {0, 6, no7}, {0, 7, no7}, {0, 8, no7}}, -1,
             {{1, 0, no7}, {1, 1, no7}, {2, 2, no7}, {0, 0, "123456789"}, {1, 3, "123456789"}}},
            {"pattern found but nothing to remove", 3,
             {{0, 3, no7}, {0, 4, no7}, {0, 5, no7}, {0, 6, no7}, {0, 7, no7}, {0, 8, no7},
              {1, 0, no7}, {1, 1, no7}, {1, 2, no7}, {2, 0, no7}, {2, 1, no7}, {2, 2, no7}},
             0, {}},
            {"7 in two boxes of the column", 3,
             {{0, 3, no7}, {0, 4, no7}, {0, 5, no7}, {0, 7, no7}, {0, 8, no7}}, 0, {}},
            // (1,0) keeps only 4 and is assigned at once: its row loses 4.
            {"a removal that leaves one candidate assigns it", 3,
             {{0, 3, no7}, {0, 4, no7}, {0, 5, no7}, {0, 6, no7}, {0, 7, no7}, {0, 8, no7}, {1, 0, "47"}},
             -1, {{1, 0, "4"}, {5, 0, "12356789"}, {1, 5, "12356789"}}},
            // Row 5 of a 16x16 grid allows B only in columns 8..11: box 9 (third stack,
            // second band) loses B in its other rows.
            {"16x16 row phase", 4,
             {{0, 5, "123456789ACDEFG"}, {1, 5, "123456789ACDEFG"}, {2, 5, "123456789ACDEFG"},
              {3, 5, "123456789ACDEFG"}, {4, 5, "123456789ACDEFG"}, {5, 5, "123456789ACDEFG"},
              {6, 5, "123456789ACDEFG"}, {7, 5, "123456789ACDEFG"}, {12, 5, "123456789ACDEFG"},
              {13, 5, "123456789ACDEFG"}, {14, 5, "123456789ACDEFG"}, {15, 5, "123456789ACDEFG"}},
             -1,
             {{8, 4, "123456789ACDEFG"}, {11, 7, "123456789ACDEFG"}, {9, 6, "123456789ACDEFG"},
              {8, 5, "123456789ABCDEFG"}, {7, 4, "123456789ABCDEFG"}, {12, 4, "123456789ABCDEFG"}}},
        },
        FindLockedInLines);
}

TEST(Techniques, LockedInBoxes) {
    const char* no3 = "12456789";
    const char* no5 = "12346789";
    const char* noE = "123456789ABCDFG";
    RunCases(
        {
            // The centre box allows 3 only in column 4: the rest of column 4 loses it, but a
            // cell that holds 3 alone is not touched.
            {"3 of the centre box only in column 4", 3,
             {{3, 3, no3}, {3, 4, no3}, {3, 5, no3}, {5, 3, no3}, {5, 4, no3}, {5, 5, no3}, {4, 0, "3"}},
             -1, {{4, 1, no3}, {4, 2, no3}, {4, 8, no3}, {4, 0, "3"}, {4, 4, "123456789"}, {3, 0, "123456789"}}},
            // 5 spans two columns of box 0 but one row: only the row pass acts.
            {"two columns, one row", 3,
             {{0, 0, no5}, {0, 2, no5}, {1, 0, no5}, {1, 2, no5}, {2, 0, no5}, {2, 1, no5}, {2, 2, no5}},
             -1, {{3, 1, no5}, {8, 1, no5}, {0, 5, "123456789"}, {1, 8, "123456789"}}},
            // Box 7 of a 16x16 grid (second stack, bottom band) allows E only in row 12.
            {"16x16 row 12", 4,
             {{4, 13, noE}, {5, 13, noE}, {6, 13, noE}, {7, 13, noE}, {4, 14, noE}, {5, 14, noE},
              {6, 14, noE}, {7, 14, noE}, {4, 15, noE}, {5, 15, noE}, {6, 15, noE}, {7, 15, noE}},
             -1, {{0, 12, noE}, {3, 12, noE}, {8, 12, noE}, {15, 12, noE}, {5, 12, "123456789ABCDEFG"},
                  {0, 13, "123456789ABCDEFG"}}},
        },
        FindLockedInBoxes);
}

TEST(Techniques, HiddenSubsets) {
    const char* no37 = "1245689";
    const char* no3789 = "12456";
    const char* no4689 = "12357";
    const char* no257 = "134689";
    const char* no258 = "134679";
    const char* no48 = "1235679";
    RunCases(
        {
            {"hidden pair in a row", 3,
             {{0, 0, no37}, {1, 0, no37}, {2, 0, "1237"}, {3, 0, no37}, {4, 0, no37}, {5, 0, no37},
              {6, 0, "3789"}, {7, 0, no37}, {8, 0, no37}},
             -1, {{2, 0, "37"}, {6, 0, "37"}, {0, 0, no37}}},
            {"cells already holding only the pair are rewritten with it", 3,
             {{0, 0, no37}, {1, 0, no37}, {2, 0, "37"}, {3, 0, no37}, {4, 0, no37}, {5, 0, no37},
              {6, 0, "378"}, {7, 0, no37}, {8, 0, no37}},
             -1, {{2, 0, "37"}, {6, 0, "37"}}},
            // Row 0: the pair 3 7 is already exact, which rejects it and every later group of
            // the size 2 pass of that row (the pair 8 9). Row 1 starts with the flag clear.
            {"rejection holds for the rest of the pass in the unit", 3,
             {{0, 0, no3789}, {1, 0, no3789}, {2, 0, "37"}, {3, 0, no3789}, {4, 0, "1289"},
              {5, 0, "2589"}, {6, 0, "37"}, {7, 0, no3789}, {8, 0, no3789},
              {0, 1, "1234567"}, {1, 1, "1234567"}, {2, 1, "1234567"}, {3, 1, "1234567"},
              {4, 1, "1289"}, {5, 1, "2589"}, {6, 1, "1234567"}, {7, 1, "1234567"}, {8, 1, "1234567"}},
             -1, {{4, 0, "1289"}, {5, 0, "2589"}, {4, 1, "89"}, {5, 1, "89"}}},
            {"hidden triple in a box, in symbol order", 3,
             {{3, 3, "12589"}, {3, 4, no258}, {3, 5, no258}, {4, 3, no258}, {4, 4, "8352"},
              {4, 5, no258}, {5, 3, no258}, {5, 4, no258}, {5, 5, "5812"}},
             -1, {{3, 3, "258"}, {4, 4, "258"}, {5, 5, "258"}, {4, 3, no258}}},
            // 4 and 6 share their first cell but not their second: one group of two,
            // rejected, and with it the later pair 8 9 of the same column.
            {"a group whose cells differ is rejected", 3,
             {{0, 0, no4689}, {0, 1, "12346"}, {0, 2, "1289"}, {0, 3, "2389"}, {0, 4, no4689},
              {0, 5, "12345"}, {0, 6, no4689}, {0, 7, "12356"}, {0, 8, no4689}},
             0, {}},
            {"the same column without the trap applies the pair", 3,
             {{0, 0, no4689}, {0, 1, "12346"}, {0, 2, "1289"}, {0, 3, "2389"}, {0, 4, no4689},
              {0, 5, "12345"}, {0, 6, no4689}, {0, 7, no4689}, {0, 8, no4689}},
             -1, {{0, 2, "89"}, {0, 3, "89"}, {0, 1, "12346"}}},
            // 2, 5 and 7 occur twice each, all first in (0,0): one group of three, too big
            // for the size 2 pass and unseen in the size 3 pass, though 2 5 is a pair.
            {"three symbols sharing a first cell form no pair", 3,
             {{0, 0, "12578"}, {1, 0, no257}, {2, 0, no257}, {3, 0, "12358"}, {4, 0, no257},
              {5, 0, no257}, {6, 0, "3789"}, {7, 0, no257}, {8, 0, no257}},
             0, {}},
            {"nothing to find", 3, {}, 0, {}},
            // Row 0 has the pair 3 7 in (2,0) and (6,0); column 2 has the pair 4 8 in (2,0)
            // and (2,5). Rows come first, so (2,0) becomes 37 and the column's pair is gone.
            {"rows before columns", 3,
             {{0, 0, no37}, {1, 0, no37}, {3, 0, no37}, {4, 0, no37}, {5, 0, no37}, {7, 0, no37},
              {8, 0, no37}, {2, 1, no48}, {2, 2, no48}, {2, 3, no48}, {2, 4, no48}, {2, 6, no48},
              {2, 7, no48}, {2, 8, no48}},
             -1, {{2, 0, "37"}, {6, 0, "37"}, {2, 5, "123456789"}}},
        },
        FindHiddenSubsets);
}

TEST(Techniques, ResolveSquares) {
    RunCases(
        {
            {"columns 0 and 2, rows 1 and 7", 3, {{0, 1, "48"}, {2, 1, "48"}, {0, 7, "48"}, {2, 7, "48"}},
             -1, {{0, 1, "4"}, {0, 7, "8"}, {2, 1, "8"}, {2, 7, "4"}}},
            {"two stacks and two bands", 3, {{2, 1, "48"}, {3, 1, "48"}, {2, 7, "48"}, {3, 7, "48"}}, 0, {}},
            // Four cells of one box with the same two symbols is no consistent grid: the
            // cascade of the corner leaves the other three with 8.
            {"all four in one box", 3, {{0, 0, "48"}, {1, 0, "48"}, {0, 1, "48"}, {1, 1, "48"}},
             -1, {{0, 0, "4"}, {1, 0, "8"}, {0, 1, "8"}, {1, 1, "8"}}},
            {"one corner differs", 3, {{0, 1, "48"}, {2, 1, "48"}, {0, 7, "48"}, {2, 7, "49"}}, 0, {}},
            // Columns in two stacks, rows in one band: found by the rows phase.
            {"rows phase", 3, {{2, 3, "48"}, {5, 3, "48"}, {2, 4, "48"}, {5, 4, "48"}},
             -1, {{2, 3, "4"}, {5, 3, "8"}, {2, 4, "8"}, {5, 4, "4"}}},
        },
        ResolveSquares);
}

TEST(Techniques, NakedPairs) {
    RunCases(
        {
            {"the pair empties a third cell down to 9", 3,
             {{0, 0, "1"}, {0, 1, "25"}, {0, 2, "3"}, {0, 3, "259"}, {0, 4, "4"}, {0, 5, "6"},
              {0, 6, "25"}, {0, 7, "7"}, {0, 8, "8"}},
             -1, {{0, 3, "9"}, {5, 3, "12345678"}, {0, 1, "25"}}},
            {"nothing to remove", 3,
             {{0, 0, "1"}, {0, 1, "25"}, {0, 2, "3"}, {0, 3, "9"}, {0, 4, "4"}, {0, 5, "6"},
              {0, 6, "25"}, {0, 7, "7"}, {0, 8, "8"}},
             0, {}},
            {"a pair inside one box acts in the box too", 3,
             {{0, 0, "25"}, {0, 1, "25"}, {0, 2, "1"}, {0, 3, "3"}, {0, 4, "4"}, {0, 5, "6"},
              {0, 6, "7"}, {0, 7, "8"}, {0, 8, "9"}},
             -1, {{1, 1, "1346789"}, {2, 2, "1346789"}, {3, 0, "123456789"}}},
        },
        FindNakedPairs);
}

TEST(Techniques, ForcedByTrial) {
    std::vector<Cells> helpers16;
    const std::string rest = "23456789ABCDEF";
    int i = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if (!(x == 0 && y == 0) && !(x == 1 && y == 1)) {
                static std::string texts[14];
                texts[i] = std::string("1") + rest[i];
                helpers16.push_back({x, y, texts[i].c_str()});
                ++i;
            }
    helpers16.push_back({0, 0, "123456789ABCDEF"});
    helpers16.push_back({1, 1, "1G"});
    RunCases(
        {
            // (0,0) = 3 leaves (0,1) with 5; (0,0) = 8 makes (1,0) 3, which does the same.
            {"both trials leave the same symbol", 3, {{0, 0, "38"}, {0, 1, "35"}, {1, 0, "38"}},
             -1, {{0, 1, "5"}, {0, 0, "38"}, {1, 0, "38"}, {4, 1, "12346789"}}},
            // The first open cell forces nothing; the second one does.
            {"the next open cell is tried", 3, {{0, 0, "12"}, {0, 1, "38"}, {0, 2, "35"}, {1, 1, "38"}},
             -1, {{0, 2, "5"}, {0, 0, "12"}, {0, 1, "38"}}},
            // (0,1) ends 8 or 3; the solved (8,8) is the same in every trial but not forced.
            {"different symbols are not forced", 3, {{0, 0, "38"}, {0, 1, "38"}, {8, 8, "1"}}, 0, {}},
            // An open cell with fifteen candidates: every trial makes (1,1) G.
            {"16x16 open cell with fifteen candidates", 4, helpers16, -1,
             {{1, 1, "G"}, {0, 0, "123456789ABCDEF"}, {0, 1, "12"}}},
        },
        FindForcedByTrial);
}

TEST(Techniques, ForcedByTrialReturnsAtOnceOnASolvedGrid) {
    LoadPuzzle(ValidSolution(3));
    ApplyGivens();
    const auto before = AllText();
    EXPECT_EQ(FindForcedByTrial(), 0);
    EXPECT_EQ(AllText(), before);
}

}  // namespace
