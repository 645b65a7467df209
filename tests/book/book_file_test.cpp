// The shipped puzzle book: fourteen sections of well-formed puzzles, each with exactly one
// solution, each solved by the game's engine.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../tools/makebook/solution_counter.h"
#include "book/ini_control.h"
#include "engine/sudoku.h"
#include "platform/virtual/virtual_platform.h"

namespace {

const std::string kBook = std::string(TAVIMO_SOURCE_DIR) + "/assets/tavimo.dat";
// A section is named by its box size and one of these levels, as in "3Easy" or "4Hardest"; two box
// sizes times seven levels make the fourteen sections.
const char* const kLevels[] = {"Easy", "Mild", "Moderate", "Difficult", "Hard", "Harder", "Hardest"};

struct Entry {
    std::string key, value;
};

// The book read once, section by section (the INI reader opens the file for every call,
// which would read the whole book thousands of times).
std::map<std::string, std::vector<Entry>> ReadBook() {
    // Entries stay in a vector in file order, so a key that occurs twice is still there twice for
    // the test to find.
    std::map<std::string, std::vector<Entry>> book;
    std::ifstream in(kBook, std::ios::binary);
    std::string line, section;
    while (std::getline(in, line)) {
        // The file is opened as binary, so a Windows line end leaves its "\r" on the line; it
        // would otherwise become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (ini_control::IsSectionLine(line)) {
            // Drops the brackets: "[3Easy]" has 7 characters, and the 5 from position 1 are
            // "3Easy".
            section = line.substr(1, line.size() - 2);
            // The bare index creates the section even if no key follows, so an empty section is
            // counted too.
            book[section];
        } else if (ini_control::IsKeyLine(line) && !section.empty()) {
            // Splits at the first "=", so a further one would belong to the value. Keys ahead of
            // the first section have been passed over by the condition above.
            const auto eq = line.find('=');
            book[section].push_back({line.substr(0, eq), line.substr(eq + 1)});
        }
    }
    return book;
}

TEST(ShippedBook, HoldsFourteenSectionsOfWellFormedPuzzles) {
    vplat::Reset();
    const auto book = ReadBook();
    ASSERT_FALSE(book.empty()) << kBook;
    // Together with the lookup of each name below, the exact count rules out sections under any
    // other name.
    EXPECT_EQ(book.size(), 14u);
    for (int box : {3, 4}) {
        const int side = box * box;
        for (const char* level : kLevels) {
            const std::string name = std::to_string(box) + level;
            ASSERT_EQ(book.count(name), 1u) << name;
            const auto& entries = book.at(name);
            EXPECT_GE(entries.size(), box == 3 ? 200u : 50u) << name;
            // The game's reader sees the same puzzles.
            EXPECT_EQ(ini_control::NumKeys(kBook, name), static_cast<int16_t>(entries.size())) << name;
            // Keys are numbered from 0, so the last is one less than the count. Fetching it shows
            // that the game's reader gets to the end of the section and agrees on the order.
            const int16_t last = static_cast<int16_t>(entries.size() - 1);
            EXPECT_EQ(ini_control::ReadKeyValue(kBook, name, ini_control::GetKey(kBook, name, last)),
                      entries.back().value) << name;
            std::set<std::string> keys;
            for (const auto& e : entries) {
                // insert reports false in "second" when the key was already in the set.
                EXPECT_TRUE(keys.insert(e.key).second) << name << " key " << e.key << " twice";
                // One character for each cell: 81 for box size 3 and 256 for box size 4.
                ASSERT_EQ(e.value.size(), static_cast<size_t>(side * side)) << name << " key " << e.key;
                for (char c : e.value) {
                    // "x" is an empty cell. The clue letters run from "H" to "P" on a 9x9 grid and
                    // from "H" to "W" on a 16x16 one.
                    ASSERT_TRUE(c == 'x' || (c >= 'H' && c < 'H' + side)) << name << " key " << e.key << ": " << c;
                }
            }
        }
    }
    EXPECT_TRUE(vplat::Messages().empty());
}

TEST(ShippedBook, EveryPuzzleHasOneSolutionThatTheEngineFinds) {
    const auto book = ReadBook();
    ASSERT_FALSE(book.empty()) << kBook;
    for (int box : {3, 4}) {
        // The box size has to be set before SetupGrid, and both before the loops below use
        // CellCount, GridSide and UnitCells.
        sudoku::BoxSize = static_cast<int16_t>(box);
        sudoku::SetupGrid();
        const makebook::Geometry geometry = makebook::MakeGeometry(box);
        // One search object serves all puzzles of a size; after each count its solution is what
        // the engine's grid is compared with.
        makebook::Search search;
        for (const char* level : kLevels) {
            const std::string name = std::to_string(box) + level;
            for (const auto& e : book.at(name)) {
                // Letter 'H' + i stands for the i-th symbol.
                std::string puzzle = e.value;
                // Turns "x" into "0" and "H" into the first symbol of the set, the spelling that
                // both solvers are given.
                for (char& c : puzzle) c = c == 'x' ? '0' : sudoku::SymbolSet[c - 'H'];
                ASSERT_EQ(makebook::CountSolutions(search, geometry, puzzle, 2), 1) << name << " key " << e.key;

                // The engine's grid is global, so the clues of the previous puzzle must go before
                // new ones are set.
                sudoku::ClearGrid();
                for (int n = 1; n <= sudoku::CellCount; ++n) {
                    // Cells count from 1 and the string from 0, hence the n - 1. Empty cells are
                    // not set at all.
                    if (puzzle[n - 1] != '0') sudoku::SetGiven(static_cast<int16_t>(n), puzzle.substr(n - 1, 1));
                }
                // The engine answers -1, not 1, for a solved puzzle.
                ASSERT_EQ(sudoku::SolvePuzzle(), -1) << name << " key " << e.key;
                std::string solved;
                for (int n = 1; n <= sudoku::CellCount; ++n) solved += sudoku::CandidateText(static_cast<int16_t>(n));
                // The engine's grid is the one solution, so it is valid and keeps the clues.
                ASSERT_EQ(solved, search.solution) << name << " key " << e.key;
                // Swapping u and p in the first table walks the grid the other way, which gives
                // rows from the same data as columns; index 1 gives boxes. The table holds cell
                // numbers from 1, so 1 is taken off for the string.
                for (int u = 0; u < sudoku::GridSide; ++u) {
                    std::set<char> col, row, boxSet;
                    for (int p = 0; p < sudoku::GridSide; ++p) {
                        col.insert(solved[sudoku::UnitCells[u][p][0] - 1]);
                        row.insert(solved[sudoku::UnitCells[p][u][0] - 1]);
                        boxSet.insert(solved[sudoku::UnitCells[u][p][1] - 1]);
                    }
                    // No set can hold more than GridSide symbols, so the sum reaches 27 on a 9x9
                    // grid only if all three units are complete.
                    ASSERT_EQ(col.size() + row.size() + boxSet.size(), 3u * sudoku::GridSide) << name << " key " << e.key;
                }
                for (int i = 0; i < sudoku::CellCount; ++i) {
                    if (puzzle[i] != '0') {
                        ASSERT_EQ(solved[i], puzzle[i]) << name << " key " << e.key;
                    }
                }
            }
        }
    }
}

}  // namespace
