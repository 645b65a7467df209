// Helpers shared by the engine's own files; not part of its interface.
#pragma once

#include <bit>

#include "engine/sudoku.h"

namespace sudoku::detail {

extern int16_t LastIndex;           // GridSide - 1
extern CandidateSet FullSet;        // every symbol of SymbolSet
extern std::array<char, kMaxCells + 1> ForeignChar;  // the character of a ForeignSymbol cell
extern std::array<CandidateSet, kMaxCells + 1> ClueSet;  // each cell's one-character clue, 0 if none
// The peers AssignCell visits for each cell, in its order: the box, then the column, then
// the row, each peer at its first visit only (a second visit of a peer finds the symbol
// gone or the peer solved, so it would change nothing). PeerCount peers per cell.
extern int16_t PeerOrder[kMaxCells + 1][3 * kMaxSide];
extern int PeerCount;
// The cells of each unit in position order: [0] columns, [1] rows, [2] boxes.
extern int16_t UnitList[3][kMaxSide][kMaxSide];
// Column, row and box of each cell.
extern int16_t UnitsOf[kMaxCells + 1][3];

// Set when a cell's candidate string becomes empty. Nothing ever refills such a cell (only
// ClearGrid and RestoreSnapshot do), so the grid can no longer be solved.
extern bool CellEmptied;

// While Recording is on, every cell whose candidates change is noted once in Changed, so
// that a trial can be undone and compared without copying the whole grid.
struct ChangeLog {
    bool Recording = false;
    uint32_t Stamp = 0;
    std::array<uint32_t, kMaxCells + 1> Mark{};
    std::array<int16_t, kMaxCells + 1> Changed{};
    int Count = 0;
};
extern ChangeLog Changes;

inline void NoteChange(int16_t cell) {
    if (Changes.Recording && Changes.Mark[cell] != Changes.Stamp) {
        Changes.Mark[cell] = Changes.Stamp;
        Changes.Changed[Changes.Count++] = cell;
    }
}

// Forward declaration for the inline removal below.
inline bool Single(CandidateSet set);

// RemoveCandidate's work on a target that holds the symbol: take it away, and push the
// target when one candidate is left.
inline void RemoveFromOpen(int16_t target, CandidateSet symbol) {
    NoteChange(target);
    CandidateSet& t = Candidates[target];
    t &= ~symbol;
    if (Single(t)) {
        PendingCells[0] = static_cast<int16_t>(PendingCells[0] + 1);
        PendingCells[PendingCells[0]] = target;
    }
}

// Length of the candidate string of a set, and the tests the hot loops make of it
// (without a population-count instruction the tests are much cheaper than counting).
inline int Count(CandidateSet set) { return std::popcount(set); }
inline bool Single(CandidateSet set) { return set && !(set & (set - 1)); }
inline bool Multi(CandidateSet set) { return (set & (set - 1)) != 0; }
inline bool Pair(CandidateSet set) { return Single(set & (set - 1)); }
// The set holding only the symbol with index s (1-based).
inline CandidateSet Bit(int s) { return CandidateSet{1} << (s - 1); }
// The first character of a candidate string.
inline CandidateSet Lowest(CandidateSet set) { return set & (~set + 1); }

}  // namespace sudoku::detail
