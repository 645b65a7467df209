// The sudoku engine: one grid held as candidate sets with the table of its units, the
// solver driver with single-level guessing, and seven human-style techniques.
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

// ---- geometry: written by game play (BoxSize) before SetupGrid -----------------------
extern int16_t BoxSize;     // 3 or 4; 0 is taken as 3 by SetupGrid
extern int16_t GridSide;    // 9 or 16
extern int16_t CellCount;   // 81 or 256
extern std::string SymbolSet;  // "123456789" or "123456789ABCDEFG"

// ---- grid state, readable by everyone, changed only through the operations below -----
// UnitCells[u][p][0]: cell of column u at row p (row y is UnitCells[p][y][0], left to right).
// UnitCells[u][p][1]: cell at position p of box u; boxes are numbered down each stack
// (box BoxSize - 1 is the bottom-left one), positions column by column inside the box.
extern int16_t UnitCells[kMaxSide][kMaxSide][2];
// Per cell, indexed 1..CellCount (element 0 unused).
extern std::array<CandidateSet, kMaxCells + 1> Candidates;
extern std::array<std::string, kMaxCells + 1> Givens;  // "" or one character
extern std::array<CandidateSet, kMaxCells + 1> SavedCandidates;
// Stack of cells reduced to one candidate and waiting for AssignCell; the count is in
// element 0, entries 1..count, newest last. Empty whenever no AssignCell is running.
extern std::array<int16_t, kMaxCells + 1> PendingCells;

// ---- rendering and small helpers ------------------------------------------------------
// The candidate string of a cell in SymbolSet order ("" when empty).
std::string CandidateText(int16_t cell);
// The same for any set (ForeignSymbol renders as "?").
std::string SetText(CandidateSet set);
// Number of characters of the cell's candidate string.
int CandidateCount(int16_t cell);
// Symbol index 1..GridSide of a character, 0 when it is not in SymbolSet.
int16_t SymbolIndex(char symbol);
// The set of a candidate string; characters outside SymbolSet are ignored.
CandidateSet SetOf(const std::string& text);

// ---- grid model ------------------------------------------------------------------------
void SetupGrid();
void ClearGrid();
void SetGiven(int16_t cell, const std::string& symbol);
void AssignCell(int16_t cell);
void RemoveCandidate(int16_t target, int16_t source);

// ---- driver -----------------------------------------------------------------------------
int16_t SolvePuzzle();
int16_t IsSolved();
void ApplyGivens();
void SaveSnapshot();
void RestoreSnapshot();

// ---- techniques, in the order SolvePuzzle tries them ----------------------------------
int16_t FindHiddenSingles();
int16_t FindLockedInLines();
int16_t FindLockedInBoxes();
int16_t FindHiddenSubsets();
int16_t ResolveSquares();
int16_t FindNakedPairs();
int16_t FindForcedByTrial();

// ---- host services ----------------------------------------------------------------------
// SolvePuzzle serves the window's message queue once at its start and once at its end
// through this hook; nullptr (the default) serves nothing.
using PumpHook = void (*)();
void SetPumpHook(PumpHook hook);

// ---- what the last SolvePuzzle did ------------------------------------------------------
// Technique numbers are their order in the driver: 1 FindHiddenSingles .. 7 FindForcedByTrial.
constexpr int kTechniqueCount = 7;
struct SolveRecord {
    // Successful calls per technique (index 1..7; 0 unused) on the way to the result: before
    // the first guess and, when a guess solved the puzzle, after that guess. Abandoned
    // guesses are not counted.
    std::array<int32_t, kTechniqueCount + 1> Uses{};
    int16_t Hardest = 0;  // highest technique number in Uses; 0 = none (the clues did it)
    int32_t Guesses = 0;  // every guess made, the abandoned ones included
    int16_t Verdict = 0;  // what SolvePuzzle returned
};
extern SolveRecord LastSolve;
// Procedure name of technique 1..7; "none" for 0 and anything else.
const char* TechniqueName(int technique);

}  // namespace sudoku
