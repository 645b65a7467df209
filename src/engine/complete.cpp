// Beyond the techniques: counting a puzzle's solutions and finishing the puzzles that the
// techniques and single-level guessing leave unsolved, with the complete search.
#include <bit>
#include <string>

#include "engine/exact_search.h"
#include "engine/sudoku.h"
#include "engine/sudoku_internal.h"

namespace sudoku {

using namespace detail;

namespace {

// Built once per box size; const afterwards, so every thread may share them.
const exact::Geometry& GeometryFor(int box) {
    static const exact::Geometry nine = exact::MakeGeometry(3);
    static const exact::Geometry sixteen = exact::MakeGeometry(4);
    return box == 4 ? sixteen : nine;
}

// The clues in cell-number order, "0" for none; false when a clue is not one symbol of
// SymbolSet (such a puzzle has no solution).
bool CluesText(const Grid& grid, std::string& text) {
    text.assign(grid.CellCount, '0');
    for (int n = 1; n <= grid.CellCount; ++n) {
        const std::string& clue = grid.Givens[n];
        if (clue.empty()) continue;
        if (clue.size() != 1 || !grid.SymbolIndex(clue[0])) return false;
        text[n - 1] = clue[0];
    }
    return true;
}

}  // namespace

// The clues as the solved test demands them (ClueSet). A search that runs past its budget
// teaches nothing; guessing then runs every guess.
Grid::Answer Grid::SolutionOfClues() {
    constexpr uint64_t kBudget = 2000;
    std::string clues(CellCount, '0');
    for (int n = 1; n <= CellCount; ++n) {
        const CandidateSet c = ClueSet[n];
        if (c == ForeignSymbol) return Answer::None;
        if (c) clues[n - 1] = kAllSymbols[std::countr_zero(c)];
    }
    exact::Search search;
    const int found = exact::CountSolutions(search, GeometryFor(BoxSize), clues, 2, kBudget);
    if (found == 0) return Answer::None;
    if (found != 1) return Answer::Unknown;
    for (int n = 1; n <= CellCount; ++n) KnownAnswer[n] = Bit(SymbolIndex(search.solution[n - 1]));
    return Answer::One;
}

int Grid::CountSolutions(int limit, uint64_t nodeBudget) {
    std::string clues;
    if (!CluesText(*this, clues)) return 0;
    exact::Search search;
    return exact::CountSolutions(search, GeometryFor(BoxSize), clues, limit, nodeBudget);
}

SearchResult Grid::SolveCompletely(uint64_t nodeBudget) {
    if (SolvePuzzle()) return SearchResult::Solved;
    std::string clues;
    if (!CluesText(*this, clues)) return SearchResult::NoSolution;
    exact::Search search;
    const int found = exact::CountSolutions(search, GeometryFor(BoxSize), clues, 1, nodeBudget);
    if (found < 0) return SearchResult::OverBudget;
    if (found == 0) return SearchResult::NoSolution;
    for (int n = 1; n <= CellCount; ++n) Candidates[n] = Bit(SymbolIndex(search.solution[n - 1]));
    LastSolve.Hardest = static_cast<int16_t>(kCompleteSearch);
    LastSolve.Verdict = -1;
    return SearchResult::Solved;
}

}  // namespace sudoku
