// The hint: the engine's techniques, in the solver's order, run on a grid of their own built
// from the player's grid, until a cell can be filled. The game's own engine state is never
// touched.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "store/settings.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/aids.h"
#include "game/game.h"
#include "game/game_internal.h"

namespace mainGame {

namespace {

using sudoku::CandidateSet;
using sudoku::Grid;

// Far more than any book puzzle needs; a custom puzzle beyond it is judged by clashes only.
constexpr uint64_t kSearchBudget = 2000000;

// The technique names the player hears; technique 1 by the unit that leaves one place.
const char* const kTechniqueWords[] = {
    "sounds\\hint\\lastsymbol.wav",   // 0: the only symbol left for the cell
    nullptr,                          // 1: by unit, below
    "sounds\\hint\\lockedbox.wav",    // 2: a line's symbol confined to one region
    "sounds\\hint\\lockedline.wav",   // 3: a region's symbol confined to one line
    "sounds\\hint\\subset.wav",       // 4: symbols sharing only as many cells
    "sounds\\hint\\square.wav",       // 5: a square of equal pairs
    "sounds\\hint\\pair.wav",         // 6: two cells with the same two symbols
    "sounds\\hint\\forced.wav",       // 7: forced whichever way another cell goes
};
const char* const kOnlyPlaceWords[] = {"sounds\\hint\\onlyregion.wav", "sounds\\hint\\onlycolumn.wav",
                                       "sounds\\hint\\onlyrow.wav"};

bool Single(CandidateSet s) { return s && !(s & (s - 1)); }

char SymbolOfSet(const Grid& g, CandidateSet s) {
    for (int i = 0; i < g.GridSide; ++i)
        if (s == (CandidateSet{1} << i)) return g.SymbolSet[static_cast<size_t>(i)];
    return 0;
}

std::unique_ptr<Grid> NewGrid() {
    auto g = std::make_unique<Grid>();
    g->BoxSize = sudoku::BoxSize;
    g->SetupGrid();
    g->ClearGrid();
    return g;
}

const std::string& Player(int n) { return PlayerCells[static_cast<size_t>(n)]; }
bool IsEntry(int n) { return puzzler::PuzzleCells[static_cast<size_t>(n)] == "0" && Player(n) != "0"; }

// The first entry of the player that is not the puzzle's answer; with no answer known,
// the first that repeats a symbol of its row, column or region.
int16_t FirstWrongEntry(Grid& peers) {
    auto solution = NewGrid();
    for (int n = 1; n <= sudoku::CellCount; ++n)
        if (puzzler::PuzzleCells[static_cast<size_t>(n)] != "0")
            solution->SetGiven(static_cast<int16_t>(n), puzzler::PuzzleCells[static_cast<size_t>(n)]);
    const bool known = solution->SolveCompletely(kSearchBudget) == sudoku::SearchResult::Solved;
    for (int n = 1; n <= sudoku::CellCount; ++n) {
        if (!IsEntry(n)) continue;
        if (known && solution->CandidateText(static_cast<int16_t>(n)) != Player(n)) return static_cast<int16_t>(n);
        for (int k = 0; k < peers.PeerCount; ++k)
            if (Player(peers.PeerOrder[n][k]) == Player(n)) return static_cast<int16_t>(n);
    }
    return 0;
}

// The first hidden single in the solver's order (regions, columns, rows): 0 when none.
int16_t HiddenSingle(const Grid& g, char& symbol, int& unit) {
    for (int kind : {2, 0, 1}) {
        for (int u = 0; u < g.GridSide; ++u) {
            CandidateSet once = 0, more = 0;
            for (int p = 0; p < g.GridSide; ++p) {
                const CandidateSet c = g.Candidates[g.UnitList[kind][u][p]];
                const CandidateSet open = Single(c) ? 0 : c;
                more |= once & open;
                once |= open;
            }
            const CandidateSet singles = once & ~more;
            if (!singles) continue;
            const CandidateSet lowest = singles & (~singles + 1);
            for (int p = 0; p < g.GridSide; ++p) {
                const int16_t cell = g.UnitList[kind][u][p];
                if (!Single(g.Candidates[cell]) && (g.Candidates[cell] & lowest)) {
                    symbol = SymbolOfSet(g, lowest);
                    unit = kind == 2 ? 0 : kind == 0 ? 1 : 2;
                    return cell;
                }
            }
        }
    }
    return 0;
}

}  // namespace

HintResult FindHint() {
    HintResult r;
    auto g = NewGrid();
    if (const int16_t wrong = FirstWrongEntry(*g)) {
        r.kind = HintResult::WrongEntry;
        r.cell = wrong;
        return r;
    }
    bool full = true;
    for (int n = 1; n <= sudoku::CellCount; ++n) {
        if (Player(n) == "0") full = false;
        else g->SetGiven(static_cast<int16_t>(n), Player(n));
    }
    if (full) {
        r.kind = HintResult::Complete;
        return r;
    }
    // A cell whose row, column and region leave it one symbol.
    for (int n = 1; n <= sudoku::CellCount; ++n) {
        if (Player(n) != "0") continue;
        CandidateSet used = 0;
        for (int k = 0; k < g->PeerCount; ++k) used |= g->SetOf(Player(g->PeerOrder[n][k]));
        const CandidateSet left = g->FullSet & ~used;
        if (Single(left)) {
            r = {HintResult::Step, static_cast<int16_t>(n), SymbolOfSet(*g, left), 0, 0};
            return r;
        }
    }
    // No cell has one symbol left, so the clues solve only the filled cells.
    g->ApplyGivens();
    int hardest = 0;
    for (;;) {
        char symbol = 0;
        int unit = 0;
        if (const int16_t cell = HiddenSingle(*g, symbol, unit)) {
            r = {HintResult::Step, cell, symbol, hardest ? hardest : 1, unit};
            return r;
        }
        const auto before = g->Candidates;
        int used = 0;
        if (g->FindLockedInLines()) used = 2;
        else if (g->FindLockedInBoxes()) used = 3;
        else if (g->FindHiddenSubsets()) used = 4;
        else if (g->ResolveSquares()) used = 5;
        else if (g->FindNakedPairs()) used = 6;
        else if (g->FindForcedByTrial()) used = 7;
        if (!used) return r;  // NoStep: the solver would guess from here
        hardest = std::max(hardest, used);
        // A cell the step solved, the one that had fewest candidates first: the cascade
        // solves further cells through it.
        int16_t best = 0;
        for (int n = 1; n <= sudoku::CellCount; ++n) {
            if (Player(n) != "0" || !Single(g->Candidates[n])) continue;
            if (!best || __builtin_popcount(before[n]) < __builtin_popcount(before[best])) best = static_cast<int16_t>(n);
        }
        if (best) {
            r = {HintResult::Step, best, SymbolOfSet(*g, g->Candidates[best]), hardest, 0};
            return r;
        }
    }
}

void SayHint() {
    if (SolutionView || common::GameMode == common::kModeMaking) {
        PlayFromStart(common::InvalidSound, CellPan(CursorX), false);
        return;
    }
    const HintResult h = FindHint();
    const uint32_t version = GridVersion;
    switch (h.kind) {
        case HintResult::WrongEntry:
            ++HintsUsed;
            if (ToldWrongEntry == h.cell && ToldWrongAt == version) {
                SayPlace(h.cell);
            } else {
                common::Say(common::Recording("sounds\\hint\\wrong.wav"));
                ToldWrongEntry = h.cell;
                ToldWrongAt = version;
            }
            return;
        case HintResult::Complete:
            common::Say(common::Recording("sounds\\hint\\nothingleft.wav"));
            break;
        case HintResult::NoStep:
            common::Say(common::Recording("sounds\\hint\\nostep.wav"));
            break;
        case HintResult::Step:
            ++HintsUsed;
            common::Say(common::HintMessage((h.cell - 1) / sudoku::GridSide + 1, (h.cell - 1) % sudoku::GridSide + 1,
                                            h.technique == 1 ? kOnlyPlaceWords[h.unit] : kTechniqueWords[h.technique],
                                            CellPan(static_cast<int16_t>((h.cell - 1) / sudoku::GridSide))));
            break;
    }
    ToldWrongEntry = 0;
}

}  // namespace mainGame
