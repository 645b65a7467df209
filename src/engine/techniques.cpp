// The seven techniques of the solver. Their visiting orders, the tallies they take once
// and the moment they assign decide which solution a puzzle with several solutions gets,
// so each follows its procedure step by step rather than a faster equivalent.
#include <bit>

#include "engine/sudoku.h"
#include "engine/sudoku_internal.h"

namespace sudoku {

using namespace detail;

namespace {

// The symbols that occur in exactly one of the first n sets.
inline CandidateSet InExactlyOne(const CandidateSet* sets, int n) {
    CandidateSet once = 0, more = 0;
    for (int k = 0; k < n; ++k) {
        more |= once & sets[k];
        once |= sets[k];
    }
    return once & ~more;
}

}  // namespace

// Removes one symbol from a cell as the line and pair techniques do: no length test, and
// the cell is assigned at once when one candidate is left.
bool Grid::TakeAway(int16_t cell, CandidateSet symbol) {
    if (!(Candidates[cell] & symbol)) return false;
    Candidates[cell] &= ~symbol;
    if (Candidates[cell] == 0) CellEmptied = true;
    if (Single(Candidates[cell])) AssignCell(cell);
    return true;
}

// One unit of the hidden singles scan, repeated while it places something.
bool Grid::HiddenSinglesInUnit(int kind, int u) {
    bool any = false;
    const int16_t* cells = UnitList[kind][u];
    CandidateSet tallied[kMaxSide];
    for (;;) {
        // The tally: symbols seen once and seen more than once among the unsolved cells.
        CandidateSet once = 0, more = 0;
        for (int p = 0; p < GridSide; ++p) {
            const CandidateSet c = Candidates[cells[p]];
            tallied[p] = Single(c) ? 0 : c & FullSet;
            more |= once & tallied[p];
            once |= tallied[p];
        }
        const CandidateSet singles = once & ~more;
        if (!singles) return any;
        for (CandidateSet rest = singles; rest; rest &= rest - 1) {
            const CandidateSet symbol = Lowest(rest);
            int p = 0;
            while (!(tallied[p] & symbol)) ++p;
            // The tally is from before this scan's first placement; a cascade may have
            // solved the cell already, and it is then set and assigned again.
            Candidates[cells[p]] = symbol;
            AssignCell(cells[p]);
        }
        any = true;
    }
}

int16_t Grid::FindHiddenSingles() {
    int16_t result = 0;
    for (int kind : {2, 0, 1})
        for (int u = 0; u < GridSide; ++u)
            if (HiddenSinglesInUnit(kind, u)) result = -1;
    return result;
}

int16_t Grid::FindLockedInLines() {
    int16_t result = 0;
    for (int kind = 0; kind < 2; ++kind) {  // columns, then rows
        for (int i = 0; i < GridSide; ++i) {
            // The segments of the line in which each symbol is open, taken once per line.
            CandidateSet segment[kMaxBoxSize] = {};
            for (int p = 0; p < GridSide; ++p) {
                const CandidateSet c = Candidates[UnitCell(kind, i, p)];
                if (Multi(c)) segment[p / BoxSize] |= c;
            }
            // Symbols open in exactly one segment, taken in symbol order.
            for (CandidateSet rest = InExactlyOne(segment, BoxSize); rest; rest &= rest - 1) {
                const CandidateSet symbol = Lowest(rest);
                int d = 0;
                while (!(segment[d] & symbol)) ++d;
                const int box = kind == 0 ? (i / BoxSize) * BoxSize + d : d * BoxSize + i / BoxSize;
                for (int q = 0; q < GridSide; ++q) {
                    const int16_t cell = UnitCells[box][q][1];
                    if (UnitsOf[cell][kind] == i) continue;  // in the line itself
                    if (TakeAway(cell, symbol)) result = -1;
                }
            }
        }
    }
    return result;
}

int16_t Grid::FindLockedInBoxes() {
    int16_t result = 0;
    for (int b = 0; b < GridSide; ++b) {
        const int stack = b / BoxSize, band = b % BoxSize;
        // Open symbols per column and per row of the box, taken once per box.
        CandidateSet inColumn[kMaxBoxSize] = {}, inRow[kMaxBoxSize] = {};
        for (int p = 0; p < GridSide; ++p) {
            const CandidateSet c = Candidates[UnitCells[b][p][1]];
            if (Multi(c)) {
                inColumn[p / BoxSize] |= c;
                inRow[p % BoxSize] |= c;
            }
        }
        for (int pass = 0; pass < 2; ++pass) {  // columns, then rows
            const CandidateSet* lines = pass == 0 ? inColumn : inRow;
            for (CandidateSet rest = InExactlyOne(lines, BoxSize); rest; rest &= rest - 1) {
                const CandidateSet symbol = Lowest(rest);
                int line = 0;
                while (!(lines[line] & symbol)) ++line;
                for (int k = 0; k < GridSide; ++k) {
                    int16_t cell;
                    if (pass == 0) {
                        if (k / BoxSize == band) continue;
                        cell = UnitCells[stack * BoxSize + line][k][0];
                    } else {
                        if (k / BoxSize == stack) continue;
                        cell = UnitCells[k][band * BoxSize + line][0];
                    }
                    if (Multi(Candidates[cell]) && TakeAway(cell, symbol)) result = -1;
                }
            }
        }
    }
    return result;
}

int16_t Grid::FindHiddenSubsets() {
    int16_t result = 0;
    for (int kind : {1, 0, 2}) {  // rows, columns, boxes
        for (int u = 0; u < GridSide; ++u) {
            // The tally of the unit, taken once: which symbols occur exactly two, three or
            // four times (counted with saturating bit-sliced counters), and the cells of
            // those symbols in position order. Other symbols never join a group.
            int16_t cellAt[kMaxSide];
            CandidateSet maskAt[kMaxSide];
            CandidateSet atLeast[6] = {};  // atLeast[k]: symbols seen k times or more (k <= 5)
            for (int p = 0; p < GridSide; ++p) {
                cellAt[p] = UnitCell(kind, u, p);
                const CandidateSet m = maskAt[p] = Candidates[cellAt[p]] & FullSet;
                atLeast[5] |= atLeast[4] & m;
                atLeast[4] |= atLeast[3] & m;
                atLeast[3] |= atLeast[2] & m;
                atLeast[2] |= atLeast[1] & m;
                atLeast[1] |= m;
            }
            const CandidateSet exactly[5] = {0, 0, atLeast[2] & ~atLeast[3], atLeast[3] & ~atLeast[4],
                                             atLeast[4] & ~atLeast[5]};
            const CandidateSet grouped = exactly[2] | exactly[3] | exactly[4];
            if (!grouped) continue;
            // A group is the symbols of one size that first occur in the same cell, and only
            // a group of N symbols of size N can be applied (or reject later groups). Most
            // units have none: they are passed over before any table is built.
            bool anyFull = false;
            CandidateSet seen = 0;
            for (int p = 0; p < GridSide && !anyFull; ++p) {
                const CandidateSet first = maskAt[p] & ~seen & grouped;
                seen |= maskAt[p];
                if (!first) continue;
                // Exactly two, three or four members: what is left after taking away the
                // lowest one, two or three.
                const CandidateSet two = first & exactly[2], three = first & exactly[3], four = first & exactly[4];
                const CandidateSet two1 = two & (two - 1), three2 = three & (three - 1) & ((three & (three - 1)) - 1);
                CandidateSet four3 = four & (four - 1);
                four3 &= four3 - 1;
                anyFull = Single(two1) || Single(three2) || Single(four3);
            }
            if (!anyFull) continue;
            int16_t count[kMaxSide + 1] = {};
            int16_t where[kMaxSide + 1][4] = {};
            for (int p = 0; p < GridSide; ++p)
                for (CandidateSet rest = maskAt[p] & grouped; rest; rest &= rest - 1) {
                    const int s = std::countr_zero(rest) + 1;
                    where[s][count[s]++] = cellAt[p];
                }
            for (int n = 2; n <= 4; ++n) {
                if (!exactly[n]) continue;
                bool rejected = false;
                // Groups in order of creation, keyed by their symbols' shared first cell.
                int groups = 0;
                int16_t groupSymbols[kMaxSide][kMaxSide];
                int groupSize[kMaxSide] = {};
                for (CandidateSet rest = exactly[n]; rest; rest &= rest - 1) {
                    const int s = std::countr_zero(rest) + 1;
                    int g = 0;
                    while (g < groups && where[groupSymbols[g][0]][0] != where[s][0]) ++g;
                    if (g == groups) ++groups;
                    groupSymbols[g][groupSize[g]++] = static_cast<int16_t>(s);
                }
                for (int g = 0; g < groups; ++g) {
                    if (groupSize[g] != n) continue;
                    const int16_t* cells = where[groupSymbols[g][0]];
                    CandidateSet subset = 0;
                    for (int k = 0; k < n; ++k) subset |= Bit(groupSymbols[g][k]);
                    for (int k = 1; k < n && !rejected; ++k)
                        for (int i = 0; i < n; ++i)
                            if (where[groupSymbols[g][k]][i] != cells[i]) {
                                rejected = true;
                                break;
                            }
                    bool already = true;
                    for (int i = 0; i < n; ++i)
                        if (Candidates[cells[i]] != subset) already = false;
                    if (already) rejected = true;
                    // Once set, the flag holds for the rest of this size pass in this unit.
                    if (rejected) continue;
                    result = -1;
                    for (int i = 0; i < n; ++i) Candidates[cells[i]] = subset;
                }
            }
        }
    }
    return result;
}

int16_t Grid::ResolveSquares() {
    int16_t result = 0;
    for (int phase = 0; phase < 2; ++phase) {
        // Columns phase: lines are columns, steps go down (1) and across (GridSide); the rows
        // phase swaps the two steps.
        const int along = phase == 0 ? 1 : GridSide;
        const int across = phase == 0 ? GridSide : 1;
        for (int i = 0; i < GridSide; ++i) {
            if ((i + 1) % BoxSize == 0) continue;
            for (int j = 0; j <= GridSide - 2; ++j) {
                const int16_t a = static_cast<int16_t>(phase == 0 ? i * GridSide + j + 1
                                                                  : j * GridSide + i + 1);
                if (!Pair(Candidates[a])) continue;
                for (int k = 1; k <= GridSide - 1 - j; ++k) {
                    const int b = a + k * along;
                    if (Candidates[b] != Candidates[a]) continue;
                    for (int l = 1; l <= BoxSize - ((i + 1) % BoxSize); ++l) {
                        const int c = a + l * across;
                        const int d = b + l * across;
                        if (Candidates[c] == Candidates[a] && Candidates[d] == Candidates[a]) {
                            Candidates[a] = Lowest(Candidates[a]);  // its first character
                            AssignCell(a);
                            result = -1;
                        }
                    }
                }
            }
        }
    }
    return result;
}

int16_t Grid::FindNakedPairs() {
    int16_t result = 0;
    for (int kind = 0; kind < 3; ++kind) {  // columns, rows, boxes
        for (int u = 0; u < GridSide; ++u) {
            for (int p1 = 0; p1 <= GridSide - 2; ++p1) {
                const CandidateSet v = Candidates[UnitCell(kind, u, p1)];
                if (!Pair(v)) continue;
                const CandidateSet a = Lowest(v);
                const CandidateSet b = v & ~a;
                for (int p2 = p1 + 1; p2 < GridSide; ++p2) {
                    if (Candidates[UnitCell(kind, u, p2)] != v) continue;
                    for (int p3 = 0; p3 < GridSide; ++p3) {
                        if (p3 == p1 || p3 == p2) continue;
                        const int16_t cell = UnitCell(kind, u, p3);
                        if (TakeAway(cell, a)) result = -1;
                        if (TakeAway(cell, b)) result = -1;
                    }
                }
            }
        }
    }
    return result;
}

// AssignCell for a trial: the same visits in the same order, found through the per-symbol
// sets instead of by looking at every peer, and each change noted for the undo. With
// Settle, the trial stops once every unsettled cell is settled: single (a single cell is
// never changed again) or without its wanted symbol (symbols never come back), so the rest
// of the cascade could not change what the trial tells.
template <int Words, bool Settle>
void Grid::TrialAssign(int16_t cell) {
    CandidateSet* candidates = Candidates.data();
    TrialState& trial = Trial;
    // The cells changed so far: the tried cell, then each peer at its first change.
    uint64_t changed[Words] = {};
    changed[(cell - 1) / 64] = uint64_t{1} << ((cell - 1) % 64);
    int pending = 0;
    for (;;) {
        const CandidateSet symbol = candidates[cell];
        CellBits& holding = trial.Holding[std::countr_zero(symbol)];
        // The peers to visit: open and holding the symbol. A visit changes only the visited
        // peer, so they are all known before the first one.
        uint64_t visit[Words], single[Words] = {};
        for (int w = 0; w < Words; ++w) visit[w] = holding[w] & trial.Open[w];
        for (int run = 0; run < 3; ++run) {
            const CellBits& peers = PeerRuns[cell][run];
            for (int w = 0; w < Words; ++w) {
                for (uint64_t hit = peers[w] & visit[w]; hit; hit &= hit - 1) {
                    const uint64_t bit = hit & (~hit + 1);
                    const int16_t peer = static_cast<int16_t>(w * 64 + std::countr_zero(hit) + 1);
                    if (!(changed[w] & bit)) {
                        changed[w] |= bit;
                        trial.Changed[trial.ChangedCount++] = peer;
                    }
                    CandidateSet& c = candidates[peer];
                    c &= ~symbol;
                    const bool nowSingle = !(c & (c - 1));
                    if (nowSingle) {
                        single[w] |= bit;
                        trial.Stack[pending++] = peer;
                        trial.Made[trial.MadeCount++] = peer;
                    }
                    if (Settle && (trial.Unsettled[w] & bit) && (nowSingle || !(c & trial.Wanted[peer]))) {
                        trial.Unsettled[w] &= ~bit;
                        if (--trial.UnsettledCount == 0) return;
                    }
                }
            }
        }
        for (int w = 0; w < Words; ++w) {
            const uint64_t visited = visit[w] & (PeerRuns[cell][0][w] | PeerRuns[cell][1][w] | PeerRuns[cell][2][w]);
            holding[w] &= ~visited;
            trial.Open[w] &= ~single[w];
        }
        if (pending == 0) return;
        cell = trial.Stack[--pending];
    }
}

template <int Words>
int16_t Grid::ForcedByTrial() {
    // Version 0 is the grid at the start of the call. Each trial is undone through the
    // list of the cells it changed rather than by copying the grid, and instead of keeping
    // every trial's grid the call keeps the cells that every trial so far has left with the
    // same single symbol: the lowest of them after the last trial is the first forced cell.
    // Any number of trials fits, so open cells with up to sixteen candidates are tried.
    auto& start = TrialStart;
    auto& agreed = Agreed;
    auto& agreedSymbol = AgreedSymbol;
    TrialState& trial = Trial;
    const int cells = CellCount;
    for (auto& h : trial.StartHolding) h = {};
    trial.StartOpen = {};
    CellBits pairs{};  // the open cells with two candidates
    for (int n = 1; n <= cells; ++n) {
        const CandidateSet c = start[n] = Candidates[n];
        if (!Multi(c)) continue;
        const int w = (n - 1) / 64;
        const uint64_t bit = uint64_t{1} << ((n - 1) % 64);
        trial.StartOpen[w] |= bit;
        if (Pair(c)) pairs[w] |= bit;
        for (CandidateSet rest = c; rest; rest &= rest - 1) trial.StartHolding[std::countr_zero(rest)][w] |= bit;
    }
    for (int k = 0; k < kSymbolBits; ++k) trial.Holding[k] = trial.StartHolding[k];
    trial.Open = trial.StartOpen;
    auto undo = [&] {
        for (int i = 0; i < trial.ChangedCount; ++i) Candidates[trial.Changed[i]] = start[trial.Changed[i]];
        trial.ChangedCount = 0;
        for (int k = 0; k < kSymbolBits; ++k)
            for (int v = 0; v < Words; ++v) trial.Holding[k][v] = trial.StartHolding[k][v];
        for (int v = 0; v < Words; ++v) trial.Open[v] = trial.StartOpen[v];
    };
    int pointer = 1;
    for (;;) {
        while (pointer <= cells && !Multi(Candidates[pointer])) ++pointer;
        if (pointer > cells) return 0;
        const int16_t open = static_cast<int16_t>(pointer++);
        // A trial makes cells single only through a peer holding the tried symbol and one
        // other. A candidate without such a peer gives a trial in which no other cell
        // becomes single, so nothing can be forced by this open cell: its trials would all
        // be undone without effect.
        // (Between trials the grid is the call's start.)
        CellBits pairPeers;
        for (int v = 0; v < Words; ++v)
            pairPeers[v] = (PeerRuns[open][0][v] | PeerRuns[open][1][v] | PeerRuns[open][2][v]) & pairs[v];
        bool reachable = true;
        for (CandidateSet tried = start[open]; tried && reachable; tried &= tried - 1) {
            const CellBits& holding = trial.StartHolding[std::countr_zero(tried)];
            uint64_t any = 0;
            for (int v = 0; v < Words; ++v) any |= pairPeers[v] & holding[v];
            reachable = any != 0;
        }
        if (!reachable) continue;
        const int trials = Count(start[open]);
        CandidateSet rest = start[open];
        int agreeing = 0;
        const int w = (open - 1) / 64;
        const uint64_t bit = uint64_t{1} << ((open - 1) % 64);
        for (int t = 1; t <= trials; ++t) {
            trial.Changed[0] = open;
            trial.ChangedCount = 1;
            trial.MadeCount = 0;
            // The trials' order changes nothing they tell (the agreed cells are those every
            // trial makes single alike), so the one the known answer holds goes first: its
            // cascade stays within the answer, while a wrong one often runs through the
            // grid, and from the second trial on a trial stops once the agreed cells settle.
            const CandidateSet likely = t == 1 && AnswerKnown ? rest & KnownAnswer[open] : 0;
            const CandidateSet guess = likely ? likely : Lowest(rest);
            Candidates[open] = guess;
            rest &= ~guess;
            trial.Open[w] &= ~bit;
            if (t == 1) {
                TrialAssign<Words, false>(open);
            } else {
                trial.Unsettled = {};
                trial.UnsettledCount = agreeing;
                for (int i = 0; i < agreeing; ++i) {
                    const int16_t j = agreed[i];
                    trial.Unsettled[(j - 1) / 64] |= uint64_t{1} << ((j - 1) % 64);
                    trial.Wanted[j] = agreedSymbol[i];
                }
                TrialAssign<Words, true>(open);
            }
            if (t == 1) {
                // Only the cells this trial made single can be forced; the open cell takes
                // a different symbol in every trial.
                for (int i = 0; i < trial.MadeCount; ++i) {
                    const int16_t j = trial.Made[i];
                    agreed[agreeing] = j;
                    agreedSymbol[agreeing++] = Candidates[j];
                }
            } else {
                int kept = 0;
                for (int i = 0; i < agreeing; ++i)
                    if (Candidates[agreed[i]] == agreedSymbol[i]) {
                        agreed[kept] = agreed[i];
                        agreedSymbol[kept++] = agreedSymbol[i];
                    }
                agreeing = kept;
            }
            undo();
            if (agreeing == 0) {
                // Nothing can be forced any more; the remaining trials cannot change that.
                break;
            }
        }
        if (agreeing > 0) {
            int best = 0;
            for (int i = 1; i < agreeing; ++i)
                if (agreed[i] < agreed[best]) best = i;
            Candidates[agreed[best]] = agreedSymbol[best];
            AssignCell(agreed[best]);
            return -1;
        }
    }
}

int16_t Grid::FindForcedByTrial() {
    // Sets of 81 cells fit in two words, of 256 in four.
    return CellCount <= 128 ? ForcedByTrial<2>() : ForcedByTrial<4>();
}

}  // namespace sudoku
