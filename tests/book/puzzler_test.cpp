/*
 * Drives the puzzle book from a written book file to the engine's grid and checks what comes out
 * at each stage. A test writes sections of letter-coded puzzles, picks the grid size, seeds the
 * random source, and then either loads a game into the engine or calls the choosing and scrambling
 * steps directly. Since served puzzles are relabelled and rearranged, results are judged by
 * validity and by clue counts that survive those changes, not by exact text. Grid size, served
 * cells, engine givens and the random source are global, so the size must be set before any grid
 * is built or measured.
 */
#include "book/puzzler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/playback.h"
#include "book/solve_for_player.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "support/virtual_fixture.h"

namespace {

// A 9x9 puzzle that the hidden singles finish, and a 16x16 one, as the book stores them.
const std::string kBook9 =
    "KNPxxMLHxMxxJxxxxPxxxxxxxxKxxxxKxOxNxxMxxNxLxxJxOxxxxxxOxMxxNKxxxNxxxxxxIxxPxxxxx";
const std::string kBook16 =
    "TxRWxxHxIxNxxxSOQxMLWNTROVSxHKxINHIJxxSxLxUxPxxxOSxVxxPUxTRMNxJxxxxOxSxQxPxVKJxxxRLxVWNOxKTSxxMUxxx"
    "QJPUKNMORxLWxxJxNTIxMxxLxOSxVxxWTOxxSxxPxVxxQxxOxPxxWxLJTxMxSHKxxNxMLVSWUxOTPSMxIRVQxKNxOxxLWLxVxQxJ"
    "PSUMNWHORWQxPSxOxRIxHUTVMUxHMxxWIPOVLxxNJROxxxxVHTJQWLPxx";

// Expected as the last message whenever a load serves nothing, after any report that explains the
// cause.
const char* const kNoPuzzles = "There are no puzzles for this level";

// Both blank marks are excluded, 'x' from the book's form and '0' from the served form, so a
// stored puzzle and its served version can be compared directly.
int Clues(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != '0' && c != 'x'; }));
}

// The cells of unit u: kind 0 columns, 1 rows, 2 boxes (engine numbering).
int UnitCell(int kind, int u, int p) {
    // Swapping the first two indexes turns columns into rows. The result is a cell number counted
    // from 1, so callers subtract 1 to index a text.
    return kind == 0 ? sudoku::UnitCells[u][p][0] : kind == 1 ? sudoku::UnitCells[p][u][0] : sudoku::UnitCells[u][p][1];
}

// No symbol twice in any column, row or box; complete grids hold every symbol in each.
::testing::AssertionResult NoClash(const std::string& text, bool complete) {
    // Checked first because the loops below index the text by cell number and would run past the
    // end of a shorter one.
    if (static_cast<int>(text.size()) != sudoku::CellCount) return ::testing::AssertionFailure() << "length";
    for (int kind = 0; kind < 3; ++kind) {
        for (int u = 0; u < sudoku::GridSide; ++u) {
            std::multiset<char> seen;
            for (int p = 0; p < sudoku::GridSide; ++p) {
                const char c = text[UnitCell(kind, u, p) - 1];
                // Only '0' counts as blank here, so an 'x' left over from the book's form is not
                // skipped and goes on to the symbol test.
                if (c == '0') continue;
                if (sudoku::SymbolSet.find(c) == std::string::npos)
                    return ::testing::AssertionFailure() << "foreign " << c;
                if (seen.count(c)) return ::testing::AssertionFailure() << "kind " << kind << " unit " << u << " repeats " << c;
                seen.insert(c);
            }
            // Repeats have already been refused, so a full count of distinct symbols means that
            // each one is present.
            if (complete && static_cast<int>(seen.size()) != sudoku::GridSide)
                return ::testing::AssertionFailure() << "kind " << kind << " unit " << u << " incomplete";
        }
    }
    return ::testing::AssertionSuccess();
}

// Sorted clue counts per column and per row, and per symbol: a relabelling and the exchanges
// of lines, stacks and bands keep all three.
struct Shape {
    // Columns and rows are kept apart, so a transposed grid compares unequal unless its two lists
    // happen to agree.
    std::vector<int> columns, rows, symbols;
    bool operator==(const Shape&) const = default;
};
// Needs a text of at least CellCount characters for the current grid size; the length is not
// checked here.
Shape ShapeOf(const std::string& text) {
    Shape s;
    std::map<char, int> per;
    for (int u = 0; u < sudoku::GridSide; ++u) {
        int col = 0, row = 0;
        for (int p = 0; p < sudoku::GridSide; ++p) {
            col += text[UnitCell(0, u, p) - 1] != '0' && text[UnitCell(0, u, p) - 1] != 'x';
            row += text[UnitCell(1, u, p) - 1] != '0' && text[UnitCell(1, u, p) - 1] != 'x';
        }
        s.columns.push_back(col);
        s.rows.push_back(row);
    }
    for (char c : text) {
        if (c != '0' && c != 'x') ++per[c];
    }
    // Symbols that do not occur leave no entry. The symbol itself is dropped and only its count
    // kept, so "HHP" and "776" both give 1 and 2 once sorted.
    for (const auto& [c, n] : per) s.symbols.push_back(n);
    // Sorting removes the order of lines and symbols, which scrambling is free to change.
    std::sort(s.columns.begin(), s.columns.end());
    std::sort(s.rows.begin(), s.rows.end());
    std::sort(s.symbols.begin(), s.symbols.end());
    return s;
}

// Keys are numbered from 1 in the order of the values: "3Hard" with the single value "HIJ" becomes
// "[3Hard]", then "1=HIJ". The tests on damaged entries rely on this numbering.
std::string Section(const std::string& name, const std::vector<std::string>& values) {
    std::string text = "[" + name + "]\r\n";
    for (size_t i = 0; i < values.size(); ++i) text += std::to_string(i + 1) + "=" + values[i] + "\r\n";
    return text;
}

class PuzzlerTest : public VirtualTest {
protected:
    // The size is assigned before the setup calls. Call this before ShapeOf or NoClash, which read
    // GridSide and CellCount.
    void UseBox(int box) {
        sudoku::BoxSize = static_cast<int16_t>(box);
        sudoku::SetupGrid();
        puzzler::InitPuzzleBook();
    }
    void WriteBook(const std::string& text) { WriteFile("tavimo.dat", text); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : vplat::Messages()) t.push_back(m.text);
        return t;
    }
};

TEST_F(PuzzlerTest, InitNamesTheLevelsAndTheBook) {
    puzzler::InitPuzzleBook();
    // A level is an index into this list, and a section name is the box size followed by the level
    // name: box 3 with level 2 gives "3Moderate".
    EXPECT_EQ(puzzler::LevelNames,
              (std::array<std::string, 7>{"Easy", "Mild", "Moderate", "Difficult", "Hard", "Harder", "Hardest"}));
    EXPECT_EQ(puzzler::BookPath, FolderName() + "/tavimo.dat");
}

TEST_F(PuzzlerTest, OnePuzzleSectionIsServedRelabelledAndScrambledEachTime) {
    struct Case {
        int box;
        std::string book;
        const char* section;
        uint8_t level;
    };
    const Case cases[] = {{3, kBook9, "3Moderate", 2}, {4, kBook16, "4Hardest", 6}};
    for (const auto& c : cases) {
        UseBox(c.box);
        WriteBook(Section("3Easy", {kBook9}) + Section(c.section, {c.book}));
        const Shape shape = ShapeOf(c.book);
        std::set<std::string> served;
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            // Sets the seed that NewBookGame fetches for itself, so each of the six servings is
            // repeatable.
            vplat::SetSeed(seed);
            puzzler::NewBookGame(c.level);
            std::string text;
            for (int n = 1; n <= sudoku::CellCount; ++n) {
                // Index 0 is not a cell. A blank is "0" here but an empty string in the engine's
                // givens, hence the conversion in the comparison below.
                ASSERT_EQ(puzzler::PuzzleCells[n].size(), 1u);
                text += puzzler::PuzzleCells[n];
                // The engine holds the same clues.
                EXPECT_EQ(sudoku::Givens[n], text.back() == '0' ? "" : puzzler::PuzzleCells[n]) << n;
            }
            EXPECT_EQ(Clues(text), Clues(c.book));
            EXPECT_TRUE(NoClash(text, false));
            EXPECT_EQ(ShapeOf(text), shape);
            served.insert(text);
        }
        EXPECT_TRUE(vplat::Messages().empty());
        // The section holds one puzzle, so the differences can only come from relabelling and
        // scrambling, not from the choice of entry.
        EXPECT_EQ(served.size(), 6u) << "every serving draws symbols and places anew";

        // The served puzzle still has its one solution: the engine finds a complete grid.
        EXPECT_EQ(sudoku::SolvePuzzle(), -1);
    }
}

TEST_F(PuzzlerTest, NewBookGameSeedsFromTheClockSource) {
    UseBox(3);
    WriteBook(Section("3Easy", {kBook9, kBook9, kBook9}));
    vplat::SetSeed(77);
    puzzler::NewBookGame(0);
    const auto first = puzzler::PuzzleCells;
    common::Randomize(12345);  // whatever the source held before does not matter
    // The virtual seed is still 77, so this call must repeat the first one in spite of the
    // Randomize just before it.
    puzzler::NewBookGame(0);
    EXPECT_EQ(puzzler::PuzzleCells, first);

    // Serving then scrambling from that seed gives the same grid.
    common::Randomize(77);
    // The argument is evaluated first, so choosing the entry draws from the random source before
    // scrambling does. Swapping that order would give another grid from the same seed.
    const std::string expected = puzzler::ScramblePuzzle(puzzler::GetBookPuzzle(0));
    for (int n = 1; n <= sudoku::CellCount; ++n) EXPECT_EQ(first[n], expected.substr(n - 1, 1));
}

TEST_F(PuzzlerTest, ScrambleKeepsCompleteGridsValid) {
    for (int box : {3, 4}) {
        UseBox(box);
        // A complete grid: cell (x, y) holds symbol (x * box + x / box + y) mod side.
        std::string grid(sudoku::CellCount, '0');
        for (int x = 0; x < sudoku::GridSide; ++x) {
            for (int y = 0; y < sudoku::GridSide; ++y) {
                // The x / box term shifts each band by one. Without it, box 3 would give x = 0 and
                // x = 3 the same line, since 9 mod 9 is 0; with it, x = 3 starts at symbol index
                // 1.
                grid[x * sudoku::GridSide + y] = sudoku::SymbolSet[(x * box + x / box + y) % sudoku::GridSide];
            }
        }
        ASSERT_TRUE(NoClash(grid, true));
        std::set<std::string> seen;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            common::Randomize(seed);
            const std::string mixed = puzzler::ScramblePuzzle(grid);
            EXPECT_TRUE(NoClash(mixed, true)) << "box " << box << " seed " << seed;
            seen.insert(mixed);
        }
        // Leaves room for a few seeds to give the same grid, while still failing a scramble that
        // hardly varies.
        EXPECT_GT(seen.size(), 15u);
        EXPECT_EQ(seen.count(grid), 0u);
        // A text of the wrong size is given back as it is rather than read past its end.
        EXPECT_EQ(puzzler::ScramblePuzzle("123"), "123");
    }
}

TEST_F(PuzzlerTest, MissingBookSectionOrPuzzlesGiveTheirMessages) {
    const std::string sectionNote =
        "\r\nCheck the spelling and the capitalization: the name is case-sensitive.";
    struct Case {
        const char* name;
        const char* book;  // nullptr: no book file
        uint8_t level;
        std::vector<std::string> messages;
    };
    const std::string path = FolderName() + "/tavimo.dat";
    // A missing file or section is reported before the general message. A section without key
    // lines, or level 7 when the last is 6, gives the general message alone.
    const Case cases[] = {
        {"no book", nullptr, 0, {path + " not found.", kNoPuzzles}},
        {"no section", "[3Mild]\r\n1=x\r\n", 0, {"Section, 3Easy, Not Found. ~(NumKeys)" + sectionNote, kNoPuzzles}},
        {"empty section", "[3Hard]\r\n\r\nno puzzles here\r\n[3Harder]\r\n1=x\r\n", 4, {kNoPuzzles}},
        {"level out of range", "[3Easy]\r\n1=x\r\n", 7, {kNoPuzzles}},
    };
    for (const auto& c : cases) {
        vplat::Reset();
        // Clears away the previous case's book, so the case without one does not depend on its
        // place in the table.
        std::filesystem::remove(path);
        if (c.book) WriteBook(c.book);
        UseBox(3);
        sudoku::ClearGrid();
        sudoku::SetGiven(5, "7");  // must survive: the engine is not touched
        puzzler::NewBookGame(c.level);
        // Compared before the direct GetBookPuzzle call below, so that anything it reports stays
        // out of the list.
        EXPECT_EQ(Texts(), c.messages) << c.name;
        // 82 entries are the 81 cells plus the unused index 0; a failed load leaves them all
        // empty.
        EXPECT_EQ(puzzler::PuzzleCells, std::vector<std::string>(82, "")) << c.name;
        EXPECT_EQ(sudoku::Givens[5], "7") << c.name;
        EXPECT_EQ(puzzler::GetBookPuzzle(c.level), "") << c.name;
    }
}

TEST_F(PuzzlerTest, DamagedEntriesAreSkippedAndNamed) {
    UseBox(3);
    std::string clash = kBook9;
    clash[0] = 'H';
    clash[1] = 'H';  // the same letter twice in the first column
    // The first 256 characters are exactly kBook16, so a value cut at that length would look
    // sound.
    std::string longer16 = kBook16 + "HIJ";
    const std::vector<std::string> entries = {
        kBook9.substr(1),              // 1: one character short
        kBook9 + "x",                  // 2: one too many
        "y" + kBook9.substr(1),        // 3: a letter outside H..P
        "1" + kBook9.substr(1),        // 4: a symbol instead of a letter
        clash,                         // 5: clues that clash
        kBook9,                        // 6: the sound one
    };
    WriteBook(Section("3Easy", entries) + Section("4Easy", {longer16, kBook16}));
    const std::set<std::string> badKeys = {"1", "2", "3", "4", "5"};
    const Shape good = ShapeOf(kBook9);
    // Different seeds let the search begin at different entries; whichever is drawn first, it must
    // end at key 6.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        vplat::Reset();
        common::Randomize(seed);
        const std::string text = puzzler::GetBookPuzzle(0);
        ASSERT_EQ(text.size(), 81u);
        EXPECT_TRUE(NoClash(text, false));
        EXPECT_EQ(ShapeOf(text), good);
        // However many entries are skipped in one call, they share a single message; there is none
        // when the sound entry is drawn first.
        ASSERT_LE(vplat::Messages().size(), 1u);
        if (vplat::Messages().empty()) continue;
        const auto& m = vplat::Messages()[0];
        EXPECT_EQ(m.title, "Puzzle Book");
        EXPECT_NE(m.text.find(" of section 3Easy "), std::string::npos) << m.text;
        // Every key named is a damaged one.
        const std::string names = m.text.substr(m.text.find(' ') + 1, m.text.find(" of section") - m.text.find(' ') - 1);
        // From "Puzzles 1, 2 of section ..." the cut leaves "1, 2". Splitting at commas gives "1"
        // and " 2", and the leading blank is then removed so that the key matches the set.
        std::stringstream list(names);
        for (std::string key; std::getline(list, key, ',');) {
            key.erase(0, key.find_first_not_of(' '));
            EXPECT_EQ(badKeys.count(key), 1u) << m.text;
        }
    }

    // A 16x16 value longer than 256 characters would be cut to a well-formed length: it is
    // skipped all the same.
    UseBox(4);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        vplat::Reset();
        common::Randomize(seed);
        EXPECT_EQ(ShapeOf(puzzler::GetBookPuzzle(0)), ShapeOf(kBook16));
        // Only key 1 is damaged, so the wording is singular; when key 2 is drawn first, there is
        // no message to check.
        for (const auto& m : vplat::Messages()) EXPECT_EQ(m.text, "Puzzle 1 of section 4Easy is damaged and was skipped.");
    }
}

TEST_F(PuzzlerTest, SectionOfDamagedEntriesServesNothing) {
    UseBox(3);
    WriteBook(Section("3Hard", {"HIJ", kBook9 + "HH"}));
    sudoku::ClearGrid();
    sudoku::SetGiven(1, "4");
    puzzler::NewBookGame(4);
    // With no sound entry to stop at, both keys are tried and named in ascending order, in the
    // plural wording. The engine's given must stay untouched, as it does when the book is missing.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Puzzles 1, 2 of section 3Hard are damaged and were skipped.", kNoPuzzles}) );
    EXPECT_EQ(puzzler::PuzzleCells, std::vector<std::string>(82, ""));
    EXPECT_EQ(sudoku::Givens[1], "4");
}

}  // namespace
