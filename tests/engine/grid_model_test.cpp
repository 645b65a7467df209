// The grid model: geometry, unit tables, clearing, clues and the assignment cascade.
#include <gtest/gtest.h>

#include <set>

#include "engine_fixture.h"

using namespace enginetest;
using namespace sudoku;

namespace {

struct GeometryCase {
    int16_t boxSize;
    int16_t expectBox, expectSide, expectCells;
    const char* expectSymbols;
};

TEST(GridModel, SetupDerivesTheGeometryFromTheBoxSize) {
    const GeometryCase cases[] = {
        {0, 3, 9, 81, "123456789"},  // never set: taken as 3 and written back
        {3, 3, 9, 81, "123456789"},
        {4, 4, 16, 256, "123456789ABCDEFG"},
    };
    for (const auto& c : cases) {
        BoxSize = c.boxSize;
        SetupGrid();
        EXPECT_EQ(BoxSize, c.expectBox) << c.boxSize;
        EXPECT_EQ(GridSide, c.expectSide) << c.boxSize;
        EXPECT_EQ(CellCount, c.expectCells) << c.boxSize;
        EXPECT_EQ(SymbolSet, c.expectSymbols) << c.boxSize;
        // Candidate strings stay empty until ClearGrid.
        EXPECT_EQ(CandidateText(1), "");
        EXPECT_EQ(CandidateText(CellCount), "");
    }
}

TEST(GridModel, UnitTablesFollowTheCellNumbering) {
    FreshGrid(3);
    std::vector<int> box0, centre, row2;
    for (int p = 0; p < 9; ++p) {
        box0.push_back(UnitCells[0][p][1]);
        row2.push_back(UnitCells[p][2][0]);
    }
    for (int p = 0; p < 4; ++p) centre.push_back(UnitCells[4][p][1]);
    EXPECT_EQ(box0, (std::vector<int>{1, 2, 3, 10, 11, 12, 19, 20, 21}));
    EXPECT_EQ(centre, (std::vector<int>{31, 32, 33, 40}));
    EXPECT_EQ(row2, (std::vector<int>{3, 12, 21, 30, 39, 48, 57, 66, 75}));
    // Boxes run down the first stack before the second: box 2 is the bottom-left one.
    EXPECT_EQ(UnitCells[2][0][1], Cell(0, 6));
    EXPECT_EQ(UnitCells[3][0][1], Cell(3, 0));

    FreshGrid(4);
    std::vector<int> box5;
    for (int p = 0; p < 5; ++p) box5.push_back(UnitCells[5][p][1]);
    EXPECT_EQ(box5, (std::vector<int>{69, 70, 71, 72, 85}));
}

TEST(GridModel, EveryUnitIsAPermutationAndEveryCellHasOneBox) {
    for (int16_t box : {3, 4}) {
        FreshGrid(box);
        std::vector<int> boxesOfCell(CellCount + 1, 0);
        for (int u = 0; u < GridSide; ++u) {
            std::set<int> column, row, square;
            for (int p = 0; p < GridSide; ++p) {
                column.insert(UnitCells[u][p][0]);
                row.insert(UnitCells[p][u][0]);
                square.insert(UnitCells[u][p][1]);
                const int cell = UnitCells[u][p][1];
                ++boxesOfCell[cell];
                // The box of a cell: stack of its column times BoxSize plus band of its row.
                const int x = (cell - 1) / GridSide, y = (cell - 1) % GridSide;
                EXPECT_EQ(u, (x / box) * box + y / box) << "cell " << cell;
            }
            EXPECT_EQ(column.size(), size_t(GridSide));
            EXPECT_EQ(row.size(), size_t(GridSide));
            EXPECT_EQ(square.size(), size_t(GridSide));
            for (int p = 0; p < GridSide; ++p) EXPECT_EQ(UnitCells[p][u][0] - 1, p * GridSide + u);
        }
        for (int n = 1; n <= CellCount; ++n) EXPECT_EQ(boxesOfCell[n], 1) << "cell " << n;
    }
}

TEST(GridModel, ClearGridOpensEveryCellAndSetGivenTouchesOnlyTheClue) {
    FreshGrid(4);
    Put(3, 3, "7");
    SetGiven(Cell(2, 5), "B");
    ClearGrid();
    for (int n = 1; n <= CellCount; ++n) {
        ASSERT_EQ(CandidateText(n), "123456789ABCDEFG") << n;
        ASSERT_EQ(Givens[n], "") << n;
    }
    SetGiven(Cell(2, 5), "B");
    EXPECT_EQ(Givens[Cell(2, 5)], "B");
    EXPECT_EQ(Text(2, 5), "123456789ABCDEFG");
}

TEST(GridModel, RemoveCandidateKeepsOrderAndPushesOnlyCellsLeftWithOne) {
    struct Case {
        const char* target;
        const char* expect;
        int pushed;
    };
    const Case cases[] = {
        {"4569", "469", 0},  // the others keep their order
        {"56", "6", 1},      // one left: waits on the stack
        {"469", "469", 0},   // symbol absent: nothing changes, nothing pushed
    };
    for (const auto& c : cases) {
        FreshGrid(3);
        Put(0, 0, "5");
        Put(0, 4, c.target);
        RemoveCandidate(Cell(0, 4), Cell(0, 0));
        EXPECT_EQ(Text(0, 4), c.expect) << c.target;
        EXPECT_EQ(PendingCells[0], c.pushed) << c.target;
        if (c.pushed) {
            EXPECT_EQ(PendingCells[1], Cell(0, 4));
        }
    }
}

TEST(GridModel, AssignCellRemovesTheSymbolFromEveryPeerAndCascades) {
    FreshGrid(3);
    Put(4, 4, "5");
    Put(4, 8, "56");    // column peer: left with 6, then assigned
    Put(4, 0, "5");     // a peer already holding the symbol alone is left as it is
    AssignCell(Cell(4, 4));
    EXPECT_EQ(Text(4, 8), "6");
    EXPECT_EQ(Text(4, 0), "5");
    EXPECT_EQ(Text(0, 8), "12345789");  // the cascade reached the row of the peer
    EXPECT_EQ(Text(3, 3), "12346789");  // box peer
    EXPECT_EQ(Text(0, 4), "12346789");  // row peer
    EXPECT_EQ(Text(0, 0), "123456789");  // no peer of either
    EXPECT_EQ(PendingCells[0], 0);
}

// Assigning A (5) leaves a column peer P with 6 and, later in the row pass, a row peer T
// with 7. Q sees both P and T and holds 6 and 7. Cells wait until all three passes of A
// are done and the newest is assigned first: T takes 7 from Q, Q becomes 6 and P finds it
// solved. Assigning P at once, or the oldest first, would leave Q with 7.
TEST(GridModel, PendingCellsAreAssignedAfterThePassesNewestFirst) {
    FreshGrid(3);
    Put(0, 0, "5");
    Put(0, 4, "56");  // P
    Put(4, 0, "57");  // T
    Put(4, 4, "67");  // Q
    AssignCell(Cell(0, 0));
    EXPECT_EQ(Text(4, 0), "7");
    EXPECT_EQ(Text(4, 4), "6");
    EXPECT_EQ(Text(0, 4), "6");
    EXPECT_EQ(PendingCells[0], 0);
}

TEST(GridModel, CandidateTextRendersInSymbolOrder) {
    FreshGrid(4);
    Put(0, 0, "G9A1");
    EXPECT_EQ(Text(0, 0), "19AG");
    EXPECT_EQ(CandidateCount(Cell(0, 0)), 4);
    EXPECT_EQ(SymbolIndex('G'), 16);
    EXPECT_EQ(SymbolIndex('0'), 0);
    FreshGrid(3);
    EXPECT_EQ(SymbolIndex('A'), 0);  // not a symbol of a 9x9 grid
}

}  // namespace
