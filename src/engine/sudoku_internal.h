// Helpers shared by the engine's own files; not part of its interface.
#pragma once

#include <bit>

#include "engine/sudoku.h"

namespace sudoku::detail {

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
