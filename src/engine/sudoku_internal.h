// Helpers shared by the engine's own files; not part of its interface.
#pragma once

#include <bit>

#include "engine/sudoku.h"

namespace sudoku::detail {

extern int16_t LastIndex;           // GridSide - 1
extern CandidateSet FullSet;        // every symbol of SymbolSet
extern std::array<char, kMaxCells + 1> ForeignChar;  // the character of a ForeignSymbol cell

// Length of the candidate string of a set.
inline int Count(CandidateSet set) { return std::popcount(set); }
// The set holding only the symbol with index s (1-based).
inline CandidateSet Bit(int s) { return CandidateSet{1} << (s - 1); }
// The first character of a candidate string.
inline CandidateSet Lowest(CandidateSet set) { return set & (~set + 1); }

}  // namespace sudoku::detail
