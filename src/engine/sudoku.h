// The sudoku engine: a grid held as candidate sets with the table of its units, the solver
// driver with single-level guessing, and seven human-style techniques.
//
// All of a grid's state is one value, sudoku::Grid, whose member functions are the grid's
// operations. The program has one grid, ProgramGrid; the free functions and variables of
// this namespace (SetupGrid, SolvePuzzle, BoxSize, Candidates, ...) are that grid's, so
// game play reads and drives it as one engine. Tools and benchmarks that solve many
// puzzles, possibly on several threads, make grids of their own: grids share nothing.
//
// Candidate sets are bit sets: bit s-1 stands for the symbol with index s (its 1-based
// position in SymbolSet), so ascending bit order is SymbolSet order, and the ordered
// rendering (CandidateText) is the candidate string the game reads. A clue that is not a
// symbol of SymbolSet is kept as the single member ForeignSymbol (rendered as its own
// character): the cell then looks solved, and the solve fails in IsSolved.
//
// Cell numbers run 1..CellCount; cell (x, y) is x * GridSide + y + 1, so consecutive
// numbers run down a column. Flags are int16_t, -1 true and 0 false.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace sudoku {

constexpr int kMaxBoxSize = 4;
constexpr int kMaxSide = 16;
constexpr int kMaxCells = 256;
constexpr const char* kAllSymbols = "123456789ABCDEFG";

using CandidateSet = uint32_t;
// The one member of a cell whose clue is not a symbol of SymbolSet.
constexpr CandidateSet ForeignSymbol = CandidateSet{1} << 16;

// Technique numbers are their order in the driver: 1 FindHiddenSingles .. 7 FindForcedByTrial.
constexpr int kTechniqueCount = 7;
// What SolveCompletely records as the hardest step when the techniques and the guessing
// left the puzzle unsolved and the complete search finished it.
constexpr int kCompleteSearch = kTechniqueCount + 1;

// What the last SolvePuzzle (or SolveCompletely) did.
struct SolveRecord {
    // Successful calls per technique (index 1..7; 0 unused) on the way to the result: before
    // the first guess and, when a guess solved the puzzle, after that guess. Abandoned
    // guesses are not counted.
    std::array<int32_t, kTechniqueCount + 1> Uses{};
    int16_t Hardest = 0;  // highest technique number in Uses; 0 = none (the clues did it);
                          // kCompleteSearch when the complete search was needed
    int32_t Guesses = 0;  // every guess made, the abandoned ones included
    int16_t Verdict = 0;  // what SolvePuzzle returned
};

// Serves the window's message queue once; SolvePuzzle calls it at its start and its end.
using PumpHook = void (*)();

// What SolveCompletely and CountSolutions found.
enum class SearchResult { Solved, NoSolution, OverBudget };

struct Grid {
    // ---- geometry: BoxSize is written before SetupGrid ------------------------------------
    int16_t BoxSize = 0;    // 3 or 4; 0 is taken as 3 by SetupGrid
    int16_t GridSide = 0;   // 9 or 16
    int16_t CellCount = 0;  // 81 or 256
    std::string SymbolSet;  // "123456789" or "123456789ABCDEFG"

    // ---- grid state, readable by everyone, changed only through the operations below ---
    // UnitCells[u][p][0]: cell of column u at row p (row y is UnitCells[p][y][0], left to right).
    // UnitCells[u][p][1]: cell at position p of box u; boxes are numbered down each stack
    // (box BoxSize - 1 is the bottom-left one), positions column by column inside the box.
    int16_t UnitCells[kMaxSide][kMaxSide][2] = {};
    // Per cell, indexed 1..CellCount (element 0 unused).
    std::array<CandidateSet, kMaxCells + 1> Candidates{};
    std::array<std::string, kMaxCells + 1> Givens{};  // "" or one character
    std::array<CandidateSet, kMaxCells + 1> SavedCandidates{};
    // Stack of cells reduced to one candidate and waiting for AssignCell; the count is in
    // element 0, entries 1..count, newest last. Empty whenever no AssignCell is running.
    std::array<int16_t, kMaxCells + 1> PendingCells{};
    SolveRecord LastSolve;
    PumpHook Pump = nullptr;  // nullptr serves nothing
    // Guessing passes over the guesses that the solutions of the clues show futile; off, it
    // runs the techniques on each of them (the same outcome, slower: for checking).
    bool PassOverFutileGuesses = true;

    // ---- rendering and small helpers --------------------------------------------------
    // The candidate string of a cell in SymbolSet order ("" when empty).
    std::string CandidateText(int16_t cell) const;
    // Number of characters of the cell's candidate string.
    int CandidateCount(int16_t cell) const;
    // Symbol index 1..GridSide of a character, 0 when it is not in SymbolSet.
    int16_t SymbolIndex(char symbol) const;
    // The set of a candidate string; characters outside SymbolSet are ignored.
    CandidateSet SetOf(const std::string& text) const;

    // ---- grid model ---------------------------------------------------------------------
    void SetupGrid();
    void ClearGrid();
    void SetGiven(int16_t cell, const std::string& symbol);
    void AssignCell(int16_t cell);
    void RemoveCandidate(int16_t target, int16_t source);

    // ---- driver -------------------------------------------------------------------------
    int16_t SolvePuzzle();
    int16_t IsSolved();
    void ApplyGivens();
    void SaveSnapshot();
    void RestoreSnapshot();

    // ---- techniques, in the order SolvePuzzle tries them ---------------------------------
    int16_t FindHiddenSingles();
    int16_t FindLockedInLines();
    int16_t FindLockedInBoxes();
    int16_t FindHiddenSubsets();
    int16_t ResolveSquares();
    int16_t FindNakedPairs();
    int16_t FindForcedByTrial();

    // ---- beyond the techniques ------------------------------------------------------------
    // SolvePuzzle, and when it leaves the puzzle unsolved, a complete search from the
    // clues: a puzzle SolvePuzzle solves gets exactly its answer, any other puzzle with a
    // solution gets one (LastSolve.Hardest is then kCompleteSearch). A search that needs
    // more than nodeBudget branchings (0: no limit) stops with OverBudget. Unless Solved,
    // Candidates hold what SolvePuzzle left.
    SearchResult SolveCompletely(uint64_t nodeBudget = 0);
    // The solutions of the clues, counted up to limit (at most limit); -1 when the count
    // needed more than nodeBudget branchings (0: no limit). Clues that clash, or that are
    // not symbols of SymbolSet, have no solution. Candidates are left as ClearGrid made them.
    int CountSolutions(int limit, uint64_t nodeBudget = 0);

    // ---- the engine's working state, for its own files -----------------------------------
    int16_t LastIndex = 0;   // GridSide - 1
    CandidateSet FullSet = 0;  // every symbol of SymbolSet
    std::array<char, kMaxCells + 1> ForeignChar{};  // the character of a ForeignSymbol cell
    std::array<CandidateSet, kMaxCells + 1> ClueSet{};  // each cell's one-character clue, 0 if none
    // The peers AssignCell visits for each cell, in its order: the box, then the column,
    // then the row, each peer at its first visit only (a second visit of a peer finds the
    // symbol gone or the peer solved, so it would change nothing). PeerCount peers per cell.
    int16_t PeerOrder[kMaxCells + 1][3 * kMaxSide] = {};
    int PeerCount = 0;
    // The cells of each unit in position order: [0] columns, [1] rows, [2] boxes.
    int16_t UnitList[3][kMaxSide][kMaxSide] = {};
    // Column, row and box of each cell.
    int16_t UnitsOf[kMaxCells + 1][3] = {};
    // Set when a cell's candidate string becomes empty. Nothing ever refills such a cell
    // (only ClearGrid and RestoreSnapshot do), so the grid can no longer be solved.
    bool CellEmptied = false;
    // A set of cells, bit n-1 for cell n.
    using CellBits = std::array<uint64_t, kMaxCells / 64>;
    // PeerOrder[cell] in its three runs (the box, the rest of the column, the rest of the
    // row) as sets: each run is in ascending cell order, so a run's set visits its peers in
    // PeerOrder's order when taken lowest bit first.
    CellBits PeerRuns[kMaxCells + 1][3] = {};
    // FindForcedByTrial's tables: the grid at the call's start, the cells every trial so
    // far has left with the same single symbol, and the state of the running trial: the
    // cells it changed, those it made single, its stack of cells to assign, and per symbol
    // the open cells holding it (index: the symbol's bit number), with the set of open cells.
    std::array<CandidateSet, kMaxCells + 1> TrialStart{};
    std::array<int16_t, kMaxCells + 1> Agreed{};
    std::array<CandidateSet, kMaxCells + 1> AgreedSymbol{};
    // One set of cells per bit of a candidate set: the sixteen symbols and ForeignSymbol.
    static constexpr int kSymbolBits = 17;
    struct TrialState {
        std::array<int16_t, kMaxCells + 1> Changed{};
        int ChangedCount = 0;
        std::array<int16_t, kMaxCells + 1> Made{};
        int MadeCount = 0;
        std::array<int16_t, kMaxCells + 1> Stack{};
        CellBits Holding[kSymbolBits] = {};
        CellBits Open{};
        CellBits StartHolding[kSymbolBits] = {};
        CellBits StartOpen{};
        // From the second trial on: the cells agreed so far whose symbol this trial has
        // not yet settled, and the symbol each must end with.
        CellBits Unsettled{};
        int UnsettledCount = 0;
        std::array<CandidateSet, kMaxCells + 1> Wanted{};
    } Trial;
    template <int Words>
    int16_t ForcedByTrial();
    template <int Words, bool Settle>
    void TrialAssign(int16_t cell);

    // The one solution of the clues, per cell, when SolutionOfClues found exactly one.
    std::array<CandidateSet, kMaxCells + 1> KnownAnswer{};
    bool AnswerKnown = false;  // while SolvePuzzle guesses with KnownAnswer found
    enum class Answer { Unknown, None, One };
    Answer SolutionOfClues();
    bool LacksAnswer() const;  // a cell without its symbol of KnownAnswer

    // RemoveCandidate's work on a target that holds the symbol: take it away, and push the
    // target when one candidate is left.
    void RemoveFromOpen(int16_t target, CandidateSet symbol) {
        CandidateSet& t = Candidates[target];
        t &= ~symbol;
        if (t && !(t & (t - 1))) {
            PendingCells[0] = static_cast<int16_t>(PendingCells[0] + 1);
            PendingCells[PendingCells[0]] = target;
        }
    }
    int16_t UnitCell(int kind, int u, int p) const { return UnitList[kind][u][p]; }
    bool TakeAway(int16_t cell, CandidateSet symbol);
    bool HiddenSinglesInUnit(int kind, int u);
    bool RunTechniques();
    bool HasEmptyCell() const;
    bool CannotBeSolved() const;
};

// ---- the program's one grid, and its documented names --------------------------------
extern Grid ProgramGrid;

extern int16_t& BoxSize;
extern int16_t& GridSide;
extern int16_t& CellCount;
extern std::string& SymbolSet;
extern int16_t (&UnitCells)[kMaxSide][kMaxSide][2];
extern std::array<CandidateSet, kMaxCells + 1>& Candidates;
extern std::array<std::string, kMaxCells + 1>& Givens;
extern std::array<CandidateSet, kMaxCells + 1>& SavedCandidates;
extern std::array<int16_t, kMaxCells + 1>& PendingCells;
extern SolveRecord& LastSolve;

std::string CandidateText(int16_t cell);
// The candidate string of any set (ForeignSymbol renders as "?").
std::string SetText(CandidateSet set);
int CandidateCount(int16_t cell);
int16_t SymbolIndex(char symbol);
CandidateSet SetOf(const std::string& text);

void SetupGrid();
void ClearGrid();
void SetGiven(int16_t cell, const std::string& symbol);
void AssignCell(int16_t cell);
void RemoveCandidate(int16_t target, int16_t source);

int16_t SolvePuzzle();
int16_t IsSolved();
void ApplyGivens();
void SaveSnapshot();
void RestoreSnapshot();

int16_t FindHiddenSingles();
int16_t FindLockedInLines();
int16_t FindLockedInBoxes();
int16_t FindHiddenSubsets();
int16_t ResolveSquares();
int16_t FindNakedPairs();
int16_t FindForcedByTrial();

SearchResult SolveCompletely(uint64_t nodeBudget = 0);
int CountSolutions(int limit, uint64_t nodeBudget = 0);

void SetPumpHook(PumpHook hook);

// Procedure name of technique 1..7, "search" for kCompleteSearch; "none" for 0 and
// anything else.
const char* TechniqueName(int technique);

}  // namespace sudoku
