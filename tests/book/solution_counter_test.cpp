// The book maker's own solution counter: the proof that every book puzzle has one solution
// rests on it.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "../../tools/makebook/solution_counter.h"

namespace {

using makebook::CountSolutions;
using makebook::Geometry;
using makebook::MakeGeometry;
using makebook::Search;

// Every column, row and box of a complete grid holds each symbol once; givens kept.
::testing::AssertionResult SolvedFrom(const Geometry& g, const std::string& puzzle, const std::string& grid) {
    if (static_cast<int>(grid.size()) != g.cells) return ::testing::AssertionFailure() << "length " << grid.size();
    for (const auto& unit : g.units) {
        std::set<char> seen;
        for (int i = 0; i < g.side; ++i) seen.insert(grid[unit[i]]);
        if (static_cast<int>(seen.size()) != g.side || seen.count('0')) return ::testing::AssertionFailure() << "bad unit";
    }
    for (int c = 0; c < g.cells; ++c) {
        if (puzzle[c] != '0' && puzzle[c] != '.' && puzzle[c] != grid[c])
            return ::testing::AssertionFailure() << "clue " << c << " changed";
    }
    return ::testing::AssertionSuccess();
}

// A well-known puzzle with one solution (row by row; the counter does not mind which way the
// grid is read).
const std::string kUnique = "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......";

TEST(SolutionCounter, CountsTable) {
    const Geometry g = MakeGeometry(3);
    std::string twoWays = kUnique;
    twoWays[0] = '.';  // one clue fewer: the 4 can go elsewhere too
    std::string clash = kUnique;
    clash[1] = '4';  // 4 twice in the first row
    struct Case {
        const char* name;
        std::string text;
        int limit;
        int count;
    };
    const Case cases[] = {
        {"unique", kUnique, 2, 1},
        {"missing clue", twoWays, 2, 2},
        {"empty grid stops at the limit", std::string(81, '0'), 5, 5},
        {"clashing clues", clash, 2, 0},
        {"short text", kUnique.substr(1), 2, 0},
        {"foreign character", "A" + kUnique.substr(1), 2, 0},
    };
    Search s;
    for (const auto& c : cases) {
        EXPECT_EQ(CountSolutions(s, g, c.text, c.limit), c.count) << c.name;
        if (c.count > 0) {
            EXPECT_TRUE(SolvedFrom(g, c.text, s.solution)) << c.name;
        }
    }

    // An extra clue that clashes with no other clue but contradicts the one solution
    // leaves none.
    ASSERT_EQ(CountSolutions(s, g, kUnique, 2), 1);
    const std::string solution = s.solution;
    std::string deadEnd;
    for (int c = 0; c < g.cells && deadEnd.empty(); ++c) {
        if (kUnique[c] != '.') continue;
        for (char sym = '1'; sym <= '9' && deadEnd.empty(); ++sym) {
            if (sym == solution[c]) continue;
            bool clash = false;
            for (int q : g.peers[c]) clash |= kUnique[q] == sym;
            if (!clash) {
                deadEnd = kUnique;
                deadEnd[c] = sym;
            }
        }
    }
    ASSERT_FALSE(deadEnd.empty());
    EXPECT_EQ(CountSolutions(s, g, deadEnd, 2), 0);
}

TEST(SolutionCounter, BudgetGivesUpInsteadOfGuessingAnAnswer) {
    const Geometry g = MakeGeometry(4);
    Search s;
    EXPECT_EQ(CountSolutions(s, g, std::string(256, '0'), 2, 3), -1);
    EXPECT_EQ(CountSolutions(s, g, std::string(256, '0'), 2), 2);
}

TEST(SolutionCounter, RandomGridsAreCompleteAndRepeatable) {
    for (int box : {3, 4}) {
        const Geometry g = MakeGeometry(box);
        Search s;
        makebook::Rng a{42}, b{42}, c{43};
        std::string ga, gb, gc;
        while (ga.empty()) ga = makebook::RandomGrid(s, g, a, 20000);
        while (gb.empty()) gb = makebook::RandomGrid(s, g, b, 20000);
        while (gc.empty()) gc = makebook::RandomGrid(s, g, c, 20000);
        EXPECT_TRUE(SolvedFrom(g, std::string(g.cells, '0'), ga)) << box;
        EXPECT_TRUE(SolvedFrom(g, std::string(g.cells, '0'), gc)) << box;
        EXPECT_EQ(ga, gb) << box;
        EXPECT_NE(ga, gc) << box;
        EXPECT_EQ(CountSolutions(s, g, ga, 2), 1);
    }
}

// Public puzzle sets that are known to have one solution each, read in place.
TEST(SolutionCounter, PublicUniquePuzzles) {
    const std::string folder = std::string(TAVIMO_SOURCE_DIR) + "/../shared/puzzles/";
    struct Set {
        const char* file;
        int box;
    };
    int read = 0;
    for (const auto& set : {Set{"norvig_top95.txt", 3}, Set{"norvig_hardest.txt", 3}}) {
        std::ifstream in(folder + set.file);
        const Geometry g = MakeGeometry(set.box);
        Search s;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (static_cast<int>(line.size()) != g.cells) continue;
            ++read;
            EXPECT_EQ(CountSolutions(s, g, line, 2), 1) << line;
            EXPECT_TRUE(SolvedFrom(g, line, s.solution)) << line;
        }
    }
    if (read == 0) GTEST_SKIP() << "no public puzzle sets in " << folder;
    EXPECT_EQ(read, 106);
}

}  // namespace
