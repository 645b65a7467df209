// The solving aids in play: notes, the notes taken out by a placed symbol, the cue of a
// cell with notes, undo and redo, the counts, and the hint (its steps checked against the
// solution on book puzzles, its wrong-entry answer and its cost in a timed game).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "book/checks.h"
#include "game/saved_game.h"
#include "game_fixture.h"

namespace gametest {
namespace {

using namespace mainGame;
namespace k = common::keys;

// The position of a symbol here is its bit in a NoteSet: '1' is bit 0, 'A' bit 9, 'G' bit 15. The
// 9x9 grid uses the first nine.
const std::string kSymbols = "123456789ABCDEFG";

// Reads the bits from low to high, so the text comes out in symbol order whatever order the notes
// were set in: notes 7 and 2 are bits 6 and 1, and give "27". A cell without notes gives "".
std::string NotesText(int16_t x, int16_t y) {
    std::string out;
    const NoteSet notes = CellNotes[CellIndex(x, y)];
    for (size_t i = 0; i < 16; ++i)
        if (notes & (1u << i)) out += kSymbols[i];
    return out;
}

// Replaces the notes of the cell rather than adding to them. It writes CellNotes directly, without
// a key press, so nothing enters History and no sound is made.
void SetNotes(int16_t x, int16_t y, const std::string& symbols) {
    NoteSet notes = 0;
    for (char c : symbols) notes = static_cast<NoteSet>(notes | NoteBit(c));
    CellNotes[CellIndex(x, y)] = notes;
}

std::string Word(const char* w) { return std::string("sounds\\") + w + ".wav"; }
std::string Num(int n) { return "sounds\\numbers\\" + std::to_string(n) + ".wav"; }
// A count of 0 has a word of its own, zero.wav; numbers\0.wav is what an empty cell says when the
// cursor reaches it.
std::string NumberWord(int n) { return n == 0 ? std::string("sounds\\numbers\\zero.wav") : Num(n); }

class AidsTest : public GameTest {
protected:
    // Places the cursor without a key press. Both region variables must follow it by hand, or they
    // would still describe the cell of the previous grid or case.
    void Start(const std::string& puzzle, int16_t x, int16_t y, int box = 3) {
        StartGrid(box, puzzle);
        CursorX = x;
        CursorY = y;
        CurrentRegion = LastRegion = RegionOf(x, y);
    }
};

TEST_F(AidsTest, NoteKeyAddsRemovesClearsAndRefusesAndTheNotesKeySaysThemInOrder) {
    // One key press in note mode: the state before it, then the notes and the exact sounds
    // expected after it.
    struct Case {
        const char* label;
        int16_t x, y;
        std::string before;  // notes of the cell
        const char* entry;   // the player's symbol in the cell ("0" empty)
        uint8_t key;
        std::string after;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a symbol is added", 4, 5, "", "0", k::D2, "2", {Num(2), Word("added")}},
        {"a present one is removed", 4, 5, "27", "0", k::D2, "7", {Num(2), Word("removed")}},
        {"0 clears them all", 4, 5, "27", "0", k::D0, "", {Word("nonotes")}},
        {"a given refuses", 4, 4, "", "0", k::D2, "", {Word("invalid")}},
        {"a filled cell refuses", 4, 5, "", "3", k::D2, "", {Word("invalid")}},
        {"a letter on 9x9 refuses", 4, 5, "1", "0", k::A, "1", {Word("invalid")}},
        {"S says them in symbol order", 4, 5, "972", "0", k::S, "279", {Word("notes"), Num(2), Num(7), Num(9)}},
        {"S without notes", 4, 5, "", "0", k::S, "", {Word("nonotes")}},
    };
    for (const Case& c : cases) {
        Start(Checkered(3), c.x, c.y);
        // Set directly instead of with N, so that the word for the mode is not among the sounds
        // compared.
        NoteMode = true;
        SetNotes(c.x, c.y, c.before);
        // In the case of the given this overwrites (4, 4) with "0" in PlayerCells, so the refusal
        // has to come from the puzzle's own cells, not from a symbol found in the player's grid.
        PlayerCells[CellIndex(c.x, c.y)] = c.entry;
        const uint32_t t = vplat::Clock();
        // The longest answer here is four sounds, "notes" and three numbers, and they must all
        // have been played before the names are compared.
        Keys({c.key}, 3000);
        EXPECT_EQ(NotesText(c.x, c.y), c.after) << c.label;
        EXPECT_EQ(NamesSince(t), c.heard) << c.label;
        EXPECT_EQ(PlayerCells[CellIndex(c.x, c.y)], c.entry) << c.label << ": the symbol stays";
    }
}

TEST_F(AidsTest, NKeySwitchesBetweenSymbolsAndNotesAndSaysWhich) {
    Start(Checkered(3), 4, 5);
    uint32_t t = vplat::Clock();
    Keys({k::N, k::D3});
    EXPECT_TRUE(NoteMode);
    // Just the first sound is compared, because the 3 pressed after N makes sounds of its own.
    EXPECT_EQ(NamesSince(t).front(), Word("notemode"));
    EXPECT_EQ(NotesText(4, 5), "3");
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "0");
    t = vplat::Clock();
    // The note 3 from the first half is still in the cell here, which is what gives the last check
    // something to clear.
    Keys({k::N, k::D3});
    EXPECT_FALSE(NoteMode);
    EXPECT_EQ(NamesSince(t).front(), Word("symbolmode"));
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "3");
    EXPECT_EQ(NotesText(4, 5), "") << "a placed symbol clears the cell's notes";
}

TEST_F(AidsTest, PlacingASymbolTakesItOutOfTheNotesOfItsRowColumnAndRegionWhenTheOptionIsOn) {
    // (4, 5) gets a 5; (4, 7) shares its column, (2, 5) its row, (3, 4) its region,
    // (0, 1) nothing.
    for (bool option : {true, false}) {
        Start(Checkered(3), 4, 5);
        common::RemoveNotesOnPlacing = option;
        SetNotes(4, 5, "57");
        SetNotes(4, 7, "5");
        SetNotes(2, 5, "58");
        SetNotes(3, 4, "15");
        SetNotes(0, 1, "5");
        Keys({k::D5});
        EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "5");
        // The cell's own notes go with the option on or off; the option decides about the peers.
        // With it on, "58" in the row becomes "8" and "15" in the region becomes "1": the placed 5
        // goes, the other notes stay.
        EXPECT_EQ(NotesText(4, 5), "") << option;
        EXPECT_EQ(NotesText(4, 7), option ? "" : "5") << option;
        EXPECT_EQ(NotesText(2, 5), option ? "8" : "58") << option;
        EXPECT_EQ(NotesText(3, 4), option ? "1" : "15") << option;
        EXPECT_EQ(NotesText(0, 1), "5") << "not a peer";
    }
    // Stepping with Ctrl passes through symbols: the other cells keep their notes.
    Start(Checkered(3), 4, 5);
    SetNotes(4, 5, "2");
    SetNotes(4, 7, "1");
    Chord(k::LeftCtrl, k::Down);
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "1");
    EXPECT_EQ(NotesText(4, 5), "");
    EXPECT_EQ(NotesText(4, 7), "1");
}

TEST_F(AidsTest, MovingOntoACellWithNotesCuesAfterTheCellsSound) {
    Start(Checkered(3), 4, 4);
    SetNotes(4, 5, "3");
    uint32_t t = vplat::Clock();
    Keys({k::Down});
    const std::vector<Heard> heard = HeardSince(t);
    // An ASSERT, because heard[1] is read below and would lie past the end of the vector if the
    // cue were missing.
    ASSERT_EQ(NamesAndPansSince(t), (std::vector<std::string>{"numbers/0.wav@0", "sounds\\notecue.wav@0"}));
    EXPECT_GE(heard[1].time, heard[0].time + kCellMs) << "after the cell, not over it";
    // A cell without notes, and a given: no cue.
    for (uint8_t key : {k::Right, k::Up}) {
        t = vplat::Clock();
        Keys({key});
        for (const std::string& name : NamesSince(t)) EXPECT_NE(name, Word("notecue"));
    }
}

TEST_F(AidsTest, UndoAndRedoWalkEveryChangeBackToTheStartAndForward) {
    Start(Checkered(3), 4, 5);
    SetNotes(4, 7, "5");
    ASSERT_TRUE(History.empty());
    Keys({k::N, k::D3, k::N, k::D5, k::D0});  // a note, a symbol (taking a peer's note), cleared
    // Five keys but three steps: N switches the mode and is not recorded, while the note, the
    // symbol and the clearing are. The peer's lost note belongs to the step of the symbol that
    // took it, not to a step of its own.
    ASSERT_EQ(History.size(), 3u);

    struct State {
        const char* entry;
        std::string notes, peerNotes;
    };
    // states[i] is the grid after i changes. The peer's note goes with the 5 in state 2 and stays
    // away in state 3: clearing a cell does not give notes back, only undoing the placement does.
    const State states[] = {{"0", "", "5"}, {"0", "3", "5"}, {"5", "", ""}, {"0", "", ""}};
    auto expect = [&](int i, const char* what) {
        EXPECT_EQ(PlayerCells[CellIndex(4, 5)], states[i].entry) << what << " " << i;
        EXPECT_EQ(NotesText(4, 5), states[i].notes) << what << " " << i;
        EXPECT_EQ(NotesText(4, 7), states[i].peerNotes) << what << " " << i;
    };
    CursorX = 0;  // undo speaks the changed cell wherever the cursor is
    CursorY = 0;
    // The first undo leads from state 3 to state 2, so the loop starts at 2 and ends at the
    // untouched grid.
    for (int i = 2; i >= 0; --i) {
        const uint32_t t = vplat::Clock();
        Chord(k::LeftCtrl, k::Z, 4000);
        expect(i, "undo");
        const std::vector<std::string> heard = NamesSince(t);
        // Four sounds name the place, column 5 and row 6 for (4, 5) since speech counts from 1,
        // and at least one more must tell what the cell now holds.
        ASSERT_GE(heard.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 4),
                  (std::vector<std::string>{Word("column"), Num(5), Word("row"), Num(6)}));
    }
    // All three steps are undone by now, so one more finds nothing, and the cursor must stay where
    // it was put. The right Ctrl key is tried here as well.
    uint32_t t = vplat::Clock();
    Chord(k::RightCtrl, k::Z);
    EXPECT_EQ(NamesSince(t), std::vector<std::string>{Word("noundo")});
    EXPECT_EQ(CursorX, 0);
    for (int i = 1; i <= 3; ++i) {
        Chord(k::LeftCtrl, k::Y, 4000);
        expect(i, "redo");
    }
    t = vplat::Clock();
    Chord(k::LeftCtrl, k::Y);
    EXPECT_EQ(NamesSince(t), std::vector<std::string>{Word("noredo")});

    // A change after an undo drops what could have been redone.
    Chord(k::LeftCtrl, k::Z, 4000);
    CursorX = 2;
    CursorY = 1;
    Keys({k::D4});
    t = vplat::Clock();
    Chord(k::LeftCtrl, k::Y);
    EXPECT_EQ(NamesSince(t), std::vector<std::string>{Word("noredo")});
    EXPECT_EQ(History.size(), 3u);
}

TEST_F(AidsTest, CountsOfASymbolOfEachIncompleteSymbolAndOfEmptyCells) {
    Start(Checkered(3), 4, 4);
    // Complete the 1s: it is then left out of the list of an empty cell.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (SolvedAt(3, x, y) == '1') PlayerCells[CellIndex(static_cast<int16_t>(x), static_cast<int16_t>(y))] = "1";
    // Counts givens and entries alike, as PlayerCells holds both. Element 0 is not a cell, so the
    // loop runs from 1 to 81.
    auto count = [](char s) {
        int n = 0;
        for (int c = 1; c <= 81; ++c) n += PlayerCells[c][0] == s;
        return n;
    };
    const char here = SolvedAt(3, 4, 4);
    uint32_t t = vplat::Clock();
    // On a filled cell T answers for that cell's symbol alone: the symbol, a beep, its count.
    Keys({k::T}, 5000);
    EXPECT_EQ(NamesSince(t), (std::vector<std::string>{std::string("sounds\\numbers\\") + here + ".wav", Word("beep0"),
                                                       NumberWord(count(here))}));

    // (4, 5) lies in the same region as (4, 4), so the region variables set by Start remain right
    // although the cursor is moved by hand.
    CursorY = 5;  // empty
    std::vector<std::string> expected;
    for (char s : std::string("23456789")) {
        // A symbol placed nine times has nothing left to place and is left out of the list, just
        // as the 1s are.
        if (count(s) == 9) continue;  // complete in this grid too
        expected.push_back(std::string("sounds\\numbers\\") + s + ".wav");
        expected.push_back(Word("beep0"));
        expected.push_back(NumberWord(count(s)));
    }
    t = vplat::Clock();
    Keys({k::T}, 20000);
    EXPECT_EQ(NamesSince(t), expected);

    // Row 5, column 4 and region 5 of the checkered grid, the 1s filled in.
    int row = 0, column = 0, region = 0;
    for (int16_t x = 0; x < 9; ++x)
        for (int16_t y = 0; y < 9; ++y) {
            if (PlayerCells[CellIndex(x, y)] != "0") continue;
            // A comparison adds 1 or 0. Coordinates count from 0 and regions from 1: (4, 5) is in
            // the middle region, number 5.
            row += y == 5;
            column += x == 4;
            region += RegionOf(x, y) == 5;
        }
    for (bool advanced : {false, true}) {
        common::AdvancedMode = advanced;
        t = vplat::Clock();
        Keys({k::R}, 5000);
        std::vector<std::string> words = {Word("row"), NumberWord(row), Word("column"), NumberWord(column),
                                          Word("region"), NumberWord(region)};
        // Advanced mode drops the introducing word and keeps the six others.
        if (!advanced) words.insert(words.begin(), Word("emptycells"));
        EXPECT_EQ(NamesSince(t), words) << advanced;
    }
}

TEST_F(AidsTest, AListIsCutShortByTheNextKeyWhichIsThenActedOn) {
    Start(Checkered(3), 4, 5);
    // A little ahead of the clock, so that both taps are scheduled before the platform reaches
    // their times.
    const uint32_t t = vplat::Clock() + 10;
    vplat::Tap(k::T, t);
    vplat::Tap(k::Down, t + 300);  // while the second symbol of the list is spoken
    PlayUntil(t + 3000);
    SettleKeys();
    // The key that cuts the list short is not used up by doing so: it also moves the cursor from
    // row 5 to row 6.
    EXPECT_EQ(CursorY, 6);
    const std::vector<std::string> heard = NamesSince(t);
    // The list has one beep for each symbol it tells, so fewer than four beeps show that it
    // stopped early.
    EXPECT_LT(std::count(heard.begin(), heard.end(), Word("beep0")), 4);
}

// ---- the hint ------------------------------------------------------------------------

// The first puzzles of each 9x9 level of the book, in cell-number order.
std::vector<std::string> BookPuzzles(int perLevel) {
    std::ifstream in(std::string(TAVIMO_SOURCE_DIR) + "/assets/tavimo.dat");
    std::vector<std::string> out;
    std::string line;
    int taken = 0;
    bool nine = false;
    while (std::getline(in, line)) {
        // getline takes off the line feed only; a carriage return left at the end would make a
        // puzzle 82 characters long and have it skipped below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Section names begin with the box size, as in "3Easy" and "4Hardest", so a 3 marks a
            // 9x9 level. The count starts again with each section, which makes perLevel a limit
            // per level and not for the whole book.
            nine = line[1] == '3';
            taken = 0;
            continue;
        }
        const size_t eq = line.find('=');
        if (!nine || eq == std::string::npos || taken >= perLevel) continue;
        std::string p = line.substr(eq + 1);
        if (p.size() != 81) continue;
        // The book writes 'x' for an empty cell and letters from 'H' for symbols: 'H' becomes '1',
        // 'J' becomes '3' and 'P' becomes '9'.
        for (char& c : p) c = c == 'x' ? '0' : static_cast<char>('1' + (c - 'H'));
        out.push_back(p);
        ++taken;
    }
    return out;
}

// The engine's solution of the puzzle text, from a grid of the test's own.
std::string SolutionOf(const std::string& puzzle) {
    auto g = std::make_unique<sudoku::Grid>();
    g->BoxSize = 3;
    g->SetupGrid();
    g->ClearGrid();
    for (int n = 1; n <= 81; ++n)
        if (puzzle[n - 1] != '0') g->SetGiven(static_cast<int16_t>(n), std::string(1, puzzle[n - 1]));
    EXPECT_EQ(g->SolveCompletely(), sudoku::SearchResult::Solved);
    std::string out;
    // A solved cell has one candidate left, so each cell adds one character and the symbol of cell
    // n is found at index n - 1.
    for (int n = 1; n <= 81; ++n) out += g->CandidateText(static_cast<int16_t>(n));
    return out;
}

// Whether the engine's techniques alone, from this grid, get further than the givens.
bool TechniquesFinish(const std::vector<std::string>& cells) {
    auto g = std::make_unique<sudoku::Grid>();
    g->BoxSize = 3;
    g->SetupGrid();
    g->ClearGrid();
    for (int n = 1; n <= 81; ++n)
        if (cells[n] != "0") g->SetGiven(static_cast<int16_t>(n), cells[n]);
    g->SolvePuzzle();
    // No guesses means that the techniques carried the solve to its end. The cells passed in may
    // include entries made from hints, not just the puzzle's givens.
    return g->LastSolve.Guesses == 0;
}

TEST_F(AidsTest, HintsFollowedOneByOneFillBookPuzzlesWithTheirSolutionAndStallOnlyWhereTheSolverGuesses) {
    std::set<int> techniques;
    const std::vector<std::string> puzzles = BookPuzzles(3);
    // Three puzzles from each of the seven 9x9 levels. Fewer would mean that the book was not read
    // as expected, and the loop below would then prove little.
    ASSERT_EQ(puzzles.size(), 21u);
    for (const std::string& puzzle : puzzles) {
        Start(puzzle, 0, 0);
        const std::string solution = SolutionOf(puzzle);
        // A copy, compared after the last hint: FindHint may do its solving, but must leave no
        // trace of it in the engine state that the game shares.
        const auto engine = sudoku::Candidates;  // the program's engine state
        for (int steps = 0;; ++steps) {
            // Each hint fills one empty cell, so 81 steps are more than enough. The limit ends the
            // test if hints stop making progress.
            ASSERT_LE(steps, 81);
            const HintResult h = FindHint();
            if (h.kind == HintResult::Complete) break;
            if (h.kind == HintResult::NoStep) {
                // A stall is accepted only where the engine, starting from the same partly filled
                // grid, would have to guess too.
                EXPECT_FALSE(TechniquesFinish(PlayerCells)) << puzzle << ": the techniques get further";
                break;
            }
            ASSERT_EQ(h.kind, HintResult::Step) << puzzle;
            ASSERT_EQ(PlayerCells[h.cell], "0") << puzzle;
            ASSERT_EQ(h.symbol, solution[static_cast<size_t>(h.cell - 1)]) << puzzle << " cell " << h.cell;
            techniques.insert(h.technique);
            // The hint is entered straight into the grid, so the next FindHint builds on it.
            PlayerCells[h.cell] = std::string(1, h.symbol);
        }
        EXPECT_EQ(sudoku::Candidates, engine) << "the game's engine state is untouched";
    }
    // The book is varied enough to need more than singles.
    EXPECT_TRUE(techniques.count(0) && techniques.count(1));
    // A std::set is sorted, so its last element is the highest technique number used.
    EXPECT_GT(*techniques.rbegin(), 1);
}

TEST_F(AidsTest, HintAnswersForAFullGridAWrongEntryAndAClash) {
    // This has to come before the table of cases, whose CellIndex values are worked out when the
    // table is built.
    Start(Checkered(3), 0, 0);  // the 9x9 geometry for the cell numbers below
    std::string solved;
    // x is the outer loop because cells are numbered down the columns: (2, 3) is cell 2 * 9 + 3 +
    // 1 = 22, character 21 of the text.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) solved += SolvedAt(3, x, y);
    struct Case {
        const char* label;
        std::function<void()> setUp;
        HintResult::Kind kind;
        int16_t cell;
        char symbol;
        int technique;
    };
    const Case cases[] = {
        {"one empty cell: the only symbol left", [] { PlayerCells[CellIndex(2, 3)] = "0"; }, HintResult::Step,
         CellIndex(2, 3), SolvedAt(3, 2, 3), 0},
        {"every cell filled", [] {}, HintResult::Complete, 0, 0, 0},
        {"a wrong entry", [] {
             PlayerCells[CellIndex(2, 3)] = "0";
             PlayerCells[CellIndex(6, 7)] = "0";
             // The symbol that column 6 has in the same row. A solved row holds each symbol once,
             // so it cannot be the right one for (2, 3).
             PlayerCells[CellIndex(2, 3)] = std::string(1, SolvedAt(3, 6, 3));
         },
         HintResult::WrongEntry, CellIndex(2, 3), 0, 0},
    };
    for (const Case& c : cases) {
        Start(solved, 0, 0);
        // Two empty cells in the puzzle; the rest are givens.
        puzzler::PuzzleCells[CellIndex(2, 3)] = "0";
        puzzler::PuzzleCells[CellIndex(6, 7)] = "0";
        c.setUp();
        const HintResult h = FindHint();
        EXPECT_EQ(h.kind, c.kind) << c.label;
        EXPECT_EQ(h.cell, c.cell) << c.label;
        // Symbol and technique are compared for a step only, as the other answers do not name a
        // symbol to place.
        if (c.kind == HintResult::Step) {
            EXPECT_EQ(h.symbol, c.symbol) << c.label;
            EXPECT_EQ(h.technique, c.technique) << c.label;
        }
    }
    // A custom puzzle without a solution: an entry that repeats a symbol of its row is wrong.
    std::string broken = Checkered(3);
    // With two equal givens in one column there is no solution to compare entries with, so a wrong
    // entry can be found only by a clash. Of the two equal entries below, cells 10 and 28, the one
    // with the lower number is reported.
    broken[0] = broken[2];  // (0, 0) repeats the given of (0, 2)
    Start(broken, 0, 0);
    PlayerCells[CellIndex(1, 0)] = std::string(1, SolvedAt(3, 1, 0));
    PlayerCells[CellIndex(3, 0)] = std::string(1, SolvedAt(3, 1, 0));
    const HintResult h = FindHint();
    EXPECT_EQ(h.kind, HintResult::WrongEntry);
    EXPECT_EQ(h.cell, CellIndex(1, 0));
}

TEST_F(AidsTest, HintKeySaysWhereAndHowAWrongEntryOnceThenWhereAndCostsATimedGamesScore) {
    Start(Checkered(3), 0, 0);  // the 9x9 geometry for the cell numbers below
    std::string solved;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) solved += SolvedAt(3, x, y);
    std::string puzzle = solved;
    // Either empty cell is the last one of its units. The hint takes the lower cell number, 22
    // before 62.
    puzzle[CellIndex(2, 3) - 1] = '0';
    puzzle[CellIndex(6, 7) - 1] = '0';
    Start(puzzle, 0, 0);
    uint32_t t = vplat::Clock();
    Keys({k::H}, 5000);
    EXPECT_EQ(NamesSince(t), (std::vector<std::string>{Word("column"), Num(3), Word("row"), Num(4),
                                                       Word("hint\\lastsymbol")}));
    EXPECT_EQ(CursorX, 0) << "the hint moves nothing";
    EXPECT_EQ(PlayerCells[CellIndex(2, 3)], "0");

    // A wrong entry: first that there is one, then where, until the grid changes.
    CursorX = 2;
    CursorY = 3;
    // Turns a symbol into its key: '4' gives D1 + 3, the key D4. The symbol is that of (6, 3),
    // already present in the row, so the entry is wrong.
    Keys({static_cast<uint8_t>(k::D1 + (solved[CellIndex(6, 3) - 1] - '1'))});
    ASSERT_NE(PlayerCells[CellIndex(2, 3)], "0");
    const std::vector<std::string> where = {Word("column"), Num(3), Word("row"), Num(4)};
    // The first press says only that something is wrong, so the player can look for it; the second
    // and third both say where.
    for (const auto& expected : {std::vector<std::string>{Word("hint\\wrong")}, where, where}) {
        t = vplat::Clock();
        Keys({k::H}, 5000);
        EXPECT_EQ(NamesSince(t), expected);
    }
    // A right entry elsewhere. The wrong one at (2, 3) stays, but the grid has changed, so the
    // answer starts again with the bare warning.
    CursorX = 6;
    CursorY = 7;
    Keys({static_cast<uint8_t>(k::D1 + (solved[CellIndex(6, 7) - 1] - '1'))});
    t = vplat::Clock();
    Keys({k::H}, 5000);
    EXPECT_EQ(NamesSince(t), std::vector<std::string>{Word("hint\\wrong")}) << "told again after a change";

    // Level 2, 9x9, 660 s into a 1320 s game: 30 million, and each hint a minute's worth less.
    common::GameMode = 1;
    common::DifficultyLevel = 2;
    SetTimeLimit();
    Elapsed = 660000;
    // Kept before the counter is cleared for the score checks. The five presses so far are one
    // step, three answers to the first wrong entry and one after the change.
    const int32_t before = HintsUsed;
    HintsUsed = 0;
    UpdateScore();
    EXPECT_EQ(Score, 30000000);
    HintsUsed = 1;
    UpdateScore();
    // A hint counts as 60 s more played: 600 of 1320 s left instead of 660. The score falls in the
    // same proportion, 30000000 * 600 / 660 = 27272727 with the fraction dropped.
    EXPECT_EQ(Score, 27272727);
    EXPECT_EQ(before, 5) << "every answer that told something was counted";
    // The mode is a global that outlives this test, so it goes back to untimed.
    common::GameMode = 0;
}

TEST_F(AidsTest, NoHintWhileMakingAPuzzleOrInTheSolution) {
    for (bool making : {true, false}) {
        Start(Checkered(3), 4, 5);
        if (making) common::GameMode = 99;
        else SolutionView = true;
        const uint32_t t = vplat::Clock();
        Keys({k::H}, 3000);
        EXPECT_EQ(NamesSince(t), std::vector<std::string>{Word("invalid")});
        // A refused hint costs nothing.
        EXPECT_EQ(HintsUsed, 0);
        common::GameMode = 0;
    }
}

TEST_F(AidsTest, TheSolutionViewTakesNoNotesAndNoUndo) {
    Start(Checkered(3), 4, 5);
    Keys({k::D5});  // something to undo
    SolutionView = true;
    // A modifier of 0 stands for a key pressed alone.
    const std::pair<uint8_t, uint8_t> presses[] = {{0, k::N}, {k::LeftCtrl, k::Z}, {k::LeftCtrl, k::Y}};
    for (const auto& [modifier, key] : presses) {
        const uint32_t t = vplat::Clock();
        if (modifier) Chord(modifier, key, 3000);
        else Keys({key}, 3000);
        EXPECT_EQ(NamesSince(t), std::vector<std::string>{Word("invalid")}) << int(key);
    }
    EXPECT_FALSE(NoteMode);
    // The placed 5 is still the one step in force, so the refused Ctrl+Z did not move the position
    // either.
    EXPECT_EQ(UndoPosition, 1u);
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "5");
}

// ---- saved with the game ------------------------------------------------------------------

class AidsSavedTest : public AidsTest {
protected:
    void SetUp() override {
        AidsTest::SetUp();
        // The symbols in a saved game are offset by a number made from the date. A fixed day lets
        // a test work out that number itself, as the last one does with ScrambleOffset(14, 12,
        // 2007).
        vplat::SetNow({2007, 12, 14, 15, 7, 30, 0});
    }
    std::string SavedBytes() const { return ReadText(PlayerDir() / "saved.sds"); }
    // As versions before the seal wrote it: the file without its last section.
    static std::string Unsealed(std::string bytes) {
        EXPECT_EQ(bytes.substr(bytes.size() - 16, 4), "SEAL");
        bytes.resize(bytes.size() - 16);
        return bytes;
    }
    // Clears the aids in memory first, so notes, mode and history seen afterwards can only have
    // come from the file.
    bool Resume() {
        ResetAids();
        return LoadSavedGame();
    }
};

TEST_F(AidsSavedTest, NotesModeAndHistorySurviveSavingAndResumingAndUndoGoesOn) {
    Start(Checkered(3), 4, 5);
    SetNotes(4, 7, "5");
    // Two notes, a symbol that takes the peer's note, the clearing, and a last N that leaves note
    // mode on: four steps in History. The undo that follows puts the position at 3.
    Keys({k::N, k::D3, k::D8, k::N, k::D5, k::D0, k::N});
    Chord(k::LeftCtrl, k::Z, 4000);  // one step can be redone
    const auto notes = CellNotes;
    auto cells = PlayerCells;
    cells[0] = "0";  // element 0 comes back as "0"
    const size_t steps = History.size(), position = UndoPosition;
    ASSERT_TRUE(SaveGame());
    // 715 bytes is the size of a 9x9 game without aids or seal.
    EXPECT_GT(SavedBytes().size(), 715u);

    ASSERT_TRUE(Resume());
    EXPECT_EQ(PlayerCells, cells);
    EXPECT_EQ(CellNotes, notes);
    EXPECT_TRUE(NoteMode);
    EXPECT_EQ(History.size(), steps);
    EXPECT_EQ(UndoPosition, position);
    // Resume loads the file and nothing more, so the state of a running game is set by hand before
    // keys are sent.
    GameRunning = true;
    SolutionView = false;
    Chord(k::LeftCtrl, k::Y, 4000);
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "0") << "the clearing redone";
    // The first undo takes back the clearing, the second the 5, which returns both the cell's
    // notes 3 and 8 and the peer's 5.
    for (int i = 0; i < 2; ++i) Chord(k::LeftCtrl, k::Z, 4000);
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "0");
    EXPECT_EQ(NotesText(4, 5), "38");
    EXPECT_EQ(NotesText(4, 7), "5") << "the peer's note back";
}

TEST_F(AidsSavedTest, AGameWithoutNotesIsSavedAsBeforeAndAnOldFileResumesWithNone) {
    Start(Checkered(3), 4, 5);
    puzzler::PuzzleCells[0] = "";
    PlayerCells[0] = "";
    PlayerCells[CellIndex(4, 5)] = "7";
    ASSERT_TRUE(SaveGame());
    EXPECT_EQ(SavedBytes().size(), 715u + 16u) << "nothing added but the seal";
    SetNotes(0, 1, "12");
    NoteMode = true;
    ASSERT_TRUE(Resume());
    EXPECT_EQ(PlayerCells[CellIndex(4, 5)], "7");
    EXPECT_FALSE(NoteMode);
    EXPECT_TRUE(History.empty());
    EXPECT_EQ(NotesText(0, 1), "");
}

// Damage to the notes of a file from before the seal (a sealed one is refused whole).
// In a file from before the seal: a damaged payload in a whole section is dropped alone and
// the game resumes; a section whose own frame is broken leaves the file's end unknown, and
// the file is refused and kept.
TEST_F(AidsSavedTest, ADamagedNotesSectionIsDroppedAloneOrTheFileRefused) {
    const struct {
        const char* label;
        std::function<void(std::string&)> damage;
        bool resumes;
    } cases[] = {
        {"a flipped payload byte", [](std::string& b) { b[723] = static_cast<char>(b[723] ^ 0x40); }, true},
        {"a wrong checksum", [](std::string& b) { b.back() = static_cast<char>(b.back() ^ 1); }, true},
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }, false},
        {"a length past the end", [](std::string& b) { b[722] = 0x7F; }, false},
        {"an unknown tag", [](std::string& b) { b[715] = 'X'; }, false},
    };
    for (const auto& c : cases) {
        Start(Checkered(3), 4, 5);
        puzzler::PuzzleCells[0] = "";
        PlayerCells[0] = "";
        Keys({k::N, k::D3, k::N, k::D5});
        auto cells = PlayerCells;
        cells[0] = "0";
        ASSERT_TRUE(SaveGame());
        std::string bytes = Unsealed(SavedBytes());
        // Makes sure that the section is there, so the fixed offsets in the table fall inside it.
        ASSERT_GT(bytes.size(), 730u);
        c.damage(bytes);
        WritePlayerFile("saved.sds", bytes);
        if (!c.resumes) {
            EXPECT_FALSE(Resume()) << c.label;
            EXPECT_EQ(SavedBytes(), bytes) << "kept, " << c.label;
            continue;
        }
        ASSERT_TRUE(Resume()) << c.label;
        EXPECT_EQ(PlayerCells, cells) << c.label;
        EXPECT_TRUE(History.empty()) << c.label;
        EXPECT_FALSE(NoteMode) << c.label;
        for (NoteSet n : CellNotes) EXPECT_EQ(n, 0) << c.label;
    }
}

// In a file from before the seal; a sealed one changed so is refused whole.
TEST_F(AidsSavedTest, AHistoryThatDoesNotLeadToTheSavedGridIsDropped) {
    // The history holds one step, from "0" to "5" in (4, 5).
    Start(Checkered(3), 4, 5);
    Keys({k::D5});
    ASSERT_TRUE(SaveGame());
    // The grid changed behind the history's back: its step no longer starts from the cell.
    std::string bytes = Unsealed(SavedBytes());
    const size_t cell = static_cast<size_t>(CellIndex(4, 5));
    const int32_t key = ScrambleOffset(14, 12, 2007);
    // A symbol is stored as key + cell number - character code. For cell 42 and '6', code 54, that
    // is key - 12.
    const int32_t code = key + static_cast<int32_t>(cell) - '6';
    // The cells follow a 23-byte head, 8 bytes each, with the player's symbol in the last four,
    // lowest byte first. For cell 42 these are bytes 363 to 366.
    for (int i = 0; i < 4; ++i) bytes[23 + 8 * cell + 4 + static_cast<size_t>(i)] = static_cast<char>((code >> (8 * i)) & 0xFF);
    WritePlayerFile("saved.sds", bytes);
    ASSERT_TRUE(Resume());
    // The grid in the file wins: the changed symbol is loaded, and the history that leads to a 5
    // instead of a 6 is given up.
    EXPECT_EQ(PlayerCells[cell], "6");
    EXPECT_TRUE(History.empty());
}

}  // namespace
}  // namespace gametest
