// The grid model and the solver driver. The techniques live in techniques.cpp.
#include "engine/sudoku.h"

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "engine/sudoku_internal.h"

namespace sudoku {

using namespace detail;

// ---- rendering ----------------------------------------------------------------------------

std::string SetText(CandidateSet set) {
    if (set == ForeignSymbol) return "?";
    std::string text;
    for (CandidateSet rest = set & 0xFFFFu; rest; rest &= rest - 1)
        text += kAllSymbols[std::countr_zero(rest)];
    return text;
}

std::string Grid::CandidateText(int16_t cell) const {
    if (Candidates[cell] == ForeignSymbol) return std::string(1, ForeignChar[cell]);
    return SetText(Candidates[cell]);
}

int Grid::CandidateCount(int16_t cell) const { return Count(Candidates[cell]); }

int16_t Grid::SymbolIndex(char symbol) const {
    for (int16_t i = 0; i < static_cast<int16_t>(SymbolSet.size()); ++i)
        if (SymbolSet[i] == symbol) return static_cast<int16_t>(i + 1);
    return 0;
}

CandidateSet Grid::SetOf(const std::string& text) const {
    CandidateSet set = 0;
    for (char c : text) {
        int16_t s = SymbolIndex(c);
        if (s) set |= Bit(s);
    }
    return set;
}

// ---- grid model ---------------------------------------------------------------------------

void Grid::SetupGrid() {
    if (BoxSize == 0) BoxSize = 3;
    if (BoxSize != 3 && BoxSize != 4) {
        // The tables are sized for 16x16 at most; anything else is a caller's bug.
        std::fprintf(stderr, "sudoku::SetupGrid: unsupported box size %d\n", BoxSize);
        std::abort();
    }
    GridSide = static_cast<int16_t>(BoxSize * BoxSize);
    LastIndex = static_cast<int16_t>(GridSide - 1);
    CellCount = static_cast<int16_t>(GridSide * GridSide);
    SymbolSet.assign(kAllSymbols, GridSide);
    FullSet = (CandidateSet{1} << GridSide) - 1;

    for (auto& unit : UnitCells)
        for (auto& pos : unit) pos[0] = pos[1] = 0;
    Candidates.fill(0);
    SavedCandidates.fill(0);
    PendingCells.fill(0);
    ForeignChar.fill(0);
    ClueSet.fill(0);
    for (auto& g : Givens) g.clear();

    for (int x = 0; x < GridSide; ++x)
        for (int p = 0; p < GridSide; ++p)
            UnitCells[x][p][0] = static_cast<int16_t>(x * GridSide + p + 1);
    int u = 0;
    for (int bx = 0; bx < BoxSize; ++bx) {
        for (int by = 0; by < BoxSize; ++by) {
            int p = 0;
            for (int px = 0; px < BoxSize; ++px)
                for (int py = 0; py < BoxSize; ++py)
                    UnitCells[u][p++][1] = static_cast<int16_t>(
                        (bx * BoxSize + px) * GridSide + by * BoxSize + py + 1);
            ++u;
        }
    }
    for (int u = 0; u < GridSide; ++u)
        for (int p = 0; p < GridSide; ++p) {
            UnitList[0][u][p] = UnitCells[u][p][0];
            UnitList[1][u][p] = UnitCells[p][u][0];
            UnitList[2][u][p] = UnitCells[u][p][1];
        }
    for (int cell = 1; cell <= CellCount; ++cell) {
        const int x = (cell - 1) / GridSide, y = (cell - 1) % GridSide;
        const int b = (x / BoxSize) * BoxSize + y / BoxSize;
        bool seen[kMaxCells + 1] = {};
        seen[cell] = true;
        int count = 0;
        for (int pass = 0; pass < 3; ++pass)
            for (int p = 0; p < GridSide; ++p) {
                const int16_t peer = pass == 0 ? UnitCells[b][p][1] : pass == 1 ? UnitCells[x][p][0] : UnitCells[p][y][0];
                if (!seen[peer]) {
                    seen[peer] = true;
                    PeerOrder[cell][count++] = peer;
                }
            }
        PeerCount = count;
        // The runs: GridSide - 1 box peers, then GridSide - BoxSize of the column and of the row.
        const int runEnd[3] = {GridSide - 1, 2 * GridSide - BoxSize - 1, count};
        for (int run = 0, i = 0; run < 3; ++run) {
            PeerRuns[cell][run] = {};
            for (; i < runEnd[run]; ++i) {
                const int peer = PeerOrder[cell][i];
                PeerRuns[cell][run][(peer - 1) / 64] |= uint64_t{1} << ((peer - 1) % 64);
            }
        }
        UnitsOf[cell][0] = static_cast<int16_t>(x);
        UnitsOf[cell][1] = static_cast<int16_t>(y);
        UnitsOf[cell][2] = static_cast<int16_t>(b);
    }
}

void Grid::ClearGrid() {
    for (int n = 1; n <= CellCount; ++n) {
        Givens[n].clear();
        Candidates[n] = FullSet;
        ForeignChar[n] = 0;
        ClueSet[n] = 0;
    }
}

void Grid::SetGiven(int16_t cell, const std::string& symbol) {
    Givens[cell] = symbol;
    // What the solved test demands of the cell: its clue, when the clue is one character.
    ClueSet[cell] = 0;
    if (symbol.size() == 1) {
        const int16_t s = SymbolIndex(symbol[0]);
        ClueSet[cell] = s ? Bit(s) : ForeignSymbol;
    }
}

void Grid::RemoveCandidate(int16_t target, int16_t source) {
    CandidateSet& t = Candidates[target];
    const CandidateSet s = Candidates[source];
    if (s == ForeignSymbol) {
        // Only a foreign clue holds a foreign character; it matches the same character alone.
        if (t == ForeignSymbol && ForeignChar[target] == ForeignChar[source]) {
            t = 0;
            CellEmptied = true;
        }
        return;
    }
    if (!(t & s)) return;
    if (t == s) CellEmptied = true;  // only when called on a solved target
    RemoveFromOpen(target, s);
}

void Grid::AssignCell(int16_t cell) {
    // Box pass, column pass, row pass. Solved peers are skipped, and so are peers without
    // the symbol, which RemoveCandidate would leave as they are (no open cell ever holds
    // a foreign clue). Then the stack is drained newest first, each cell's own pushes
    // going on top: the depth-first order of a nested AssignCell per popped cell, without
    // the nesting.
    const int peerCount = PeerCount;
    CandidateSet* candidates = Candidates.data();
    for (;;) {
        const CandidateSet symbol = candidates[cell];
        const int16_t* peers = PeerOrder[cell];
        for (int i = 0; i < peerCount; ++i) {
            const int16_t peer = peers[i];
            const CandidateSet c = candidates[peer];
            if (Multi(c) && (c & symbol)) RemoveFromOpen(peer, symbol);
        }
        if (PendingCells[0] <= 0) return;
        cell = PendingCells[PendingCells[0]];
        PendingCells[0] = static_cast<int16_t>(PendingCells[0] - 1);
    }
}

// ---- driver -------------------------------------------------------------------------------

void Grid::SaveSnapshot() {
    for (int n = 1; n <= CellCount; ++n) SavedCandidates[n] = Candidates[n];
}

void Grid::RestoreSnapshot() {
    for (int n = 1; n <= CellCount; ++n) Candidates[n] = SavedCandidates[n];
}

void Grid::ApplyGivens() {
    for (int16_t n = 1; n <= CellCount; ++n) {
        if (Multi(Candidates[n]) && Givens[n].size() == 1) {
            int16_t s = SymbolIndex(Givens[n][0]);
            if (s) {
                Candidates[n] = Bit(s);
            } else {
                Candidates[n] = ForeignSymbol;
                ForeignChar[n] = Givens[n][0];
            }
            AssignCell(n);
        }
    }
}

// Every cell holds exactly one symbol of SymbolSet, every column, row and box holds each
// symbol once, and every cell keeps its clue. (Checking the columns alone would pass a grid
// whose rows or boxes repeat a symbol; and a clue that conflicts with earlier ones is
// skipped by ApplyGivens when its cell is already reduced, so without the last rule such
// a puzzle could come back "solved" with that clue overwritten.)
int16_t Grid::IsSolved() {
    for (int n = 1; n <= CellCount; ++n) {
        CandidateSet c = Candidates[n];
        if (!Single(c) || !(c & FullSet)) return 0;
        if (ClueSet[n] && c != ClueSet[n]) return 0;
    }
    for (int u = 0; u < GridSide; ++u) {
        CandidateSet column = 0, row = 0, box = 0;
        for (int p = 0; p < GridSide; ++p) {
            column |= Candidates[UnitCells[u][p][0]];
            row |= Candidates[UnitCells[p][u][0]];
            box |= Candidates[UnitCells[u][p][1]];
        }
        // GridSide single symbols cover the whole set only when none repeats.
        if (column != FullSet || row != FullSet || box != FullSet) return 0;
    }
    return -1;
}

namespace {

using Technique = int16_t (Grid::*)();
constexpr Technique kTechniques[kTechniqueCount] = {
    &Grid::FindHiddenSingles, &Grid::FindLockedInLines, &Grid::FindLockedInBoxes, &Grid::FindHiddenSubsets,
    &Grid::ResolveSquares,    &Grid::FindNakedPairs,    &Grid::FindForcedByTrial,
};

}  // namespace

// One pass of the technique list; true when one of them made progress.
bool Grid::RunTechniques() {
    for (int t = 0; t < kTechniqueCount; ++t) {
        if ((this->*kTechniques[t])()) {
            ++LastSolve.Uses[t + 1];
            return true;
        }
    }
    return false;
}

bool Grid::LacksAnswer() const {
    for (int n = 1; n <= CellCount; ++n)
        if (!(Candidates[n] & KnownAnswer[n])) return true;
    return false;
}

bool Grid::HasEmptyCell() const {
    for (int n = 1; n <= CellCount; ++n)
        if (Candidates[n] == 0) return true;
    return false;
}

// True when the grid can no longer become solved, whatever the techniques do next: a cell
// is empty, a unit has lost every place for a symbol, or two solved cells of a unit hold
// the same symbol. Between technique calls this is final. Candidates are only ever
// removed, except that a hidden single may rewrite a cell that was open when its unit was
// tallied, and a hidden subset rewrites cells that held every symbol of the subset at its
// tally; neither can bring back a symbol a unit had already lost, and a cell solved now
// can afterwards only be emptied, never changed.
bool Grid::CannotBeSolved() const {
    CandidateSet all[3][kMaxSide] = {}, solved[3][kMaxSide] = {};
    CandidateSet twice = 0;
    for (int cell = 1; cell <= CellCount; ++cell) {
        const CandidateSet c = Candidates[cell];
        if (c == 0) return true;
        const int16_t* unit = UnitsOf[cell];
        const bool single = Single(c);
        for (int k = 0; k < 3; ++k) {
            all[k][unit[k]] |= c;
            if (single) {
                twice |= solved[k][unit[k]] & c;
                solved[k][unit[k]] |= c;
            }
        }
    }
    if (twice) return true;
    for (int k = 0; k < 3; ++k)
        for (int u = 0; u < GridSide; ++u)
            if ((all[k][u] & FullSet) != FullSet) return true;
    return false;
}

int16_t Grid::SolvePuzzle() {
    if (Pump) Pump();
    PendingCells[0] = 0;
    LastSolve = SolveRecord{};
    int16_t verdict = 0;
    int pointer = 1;
    int counter = 0;
    bool guessing = false;
    // The technique counts of the grid before the first guess; each guess starts from them
    // again, so that the record tells what the solution needed, not what failed guesses did.
    std::array<int32_t, kTechniqueCount + 1> beforeGuessing{};
    bool snapshotEmpty = false;
    // What the clues allow, learnt when guessing starts: a guess can end in a solved grid
    // only if some solution of the clues holds the guessed symbol in the guessed cell (the
    // solved test demands every clue and valid units, and nothing changes a guessed cell
    // afterwards but to empty it). With one solution known, every other guess is futile;
    // with none, all are. A futile guess is counted and passed over as if the techniques
    // had stalled on it; the order of the guesses and every outcome stay as they were.
    Answer answer = Answer::Unknown;
    bool futile = false;
    bool grew = false;  // the grid differs from the snapshot
    CellEmptied = false;
    ApplyGivens();
    for (;;) {
        // A guess that can never be completed goes straight to the next one, as the
        // techniques would after stalling on it; only the wasted work is saved.
        // With the one solution known, a guess is dead as soon as a cell has lost its symbol
        // of that solution: no technique call gives back a symbol it did not see.
        const bool deadGuess =
            futile || (guessing && (CellEmptied || (answer == Answer::One ? LacksAnswer() : CannotBeSolved())));
        futile = false;
        if (!deadGuess) {
            if (IsSolved()) {
                verdict = -1;
                break;
            }
            if (RunTechniques()) continue;
        }
        if (pointer == CellCount + 1) {
            // Every guess failed. When the last one was on the last cell the grid still holds
            // it; the caller must get the unguessed grid back, not a failed guess.
            if (guessing && grew) RestoreSnapshot();
            break;
        }
        if (!guessing) {
            SaveSnapshot();
            counter = 0;
            beforeGuessing = LastSolve.Uses;
            snapshotEmpty = HasEmptyCell();
            if (PassOverFutileGuesses) answer = SolutionOfClues();
            AnswerKnown = answer == Answer::One;
        } else if (grew) {
            RestoreSnapshot();
            LastSolve.Uses = beforeGuessing;
        }
        grew = false;
        guessing = true;
        CellEmptied = snapshotEmpty;
        while (pointer <= CellCount && !Multi(Candidates[pointer])) ++pointer;
        if (pointer == CellCount + 1) continue;
        // The counter-th candidate of the snapshot's string; the next cell starts afresh.
        const int16_t cell = static_cast<int16_t>(pointer);
        const CandidateSet set = Candidates[cell];
        CandidateSet rest = set;
        for (int i = 0; i < counter; ++i) rest &= rest - 1;
        const CandidateSet guess = Lowest(rest);
        ++counter;
        if (counter == Count(set)) {
            ++pointer;
            counter = 0;
        }
        ++LastSolve.Guesses;
        if (answer == Answer::None || (answer == Answer::One && guess != KnownAnswer[cell])) {
            futile = true;
            continue;
        }
        Candidates[cell] = guess;
        grew = true;
        AssignCell(cell);
    }
    AnswerKnown = false;
    if (verdict == 0 && guessing) LastSolve.Uses = beforeGuessing;
    for (int t = 1; t <= kTechniqueCount; ++t)
        if (LastSolve.Uses[t] > 0) LastSolve.Hardest = static_cast<int16_t>(t);
    if (Pump) Pump();
    LastSolve.Verdict = verdict;
    return verdict;
}


// ---- the program's grid ----------------------------------------------------------------

Grid ProgramGrid;

int16_t& BoxSize = ProgramGrid.BoxSize;
int16_t& GridSide = ProgramGrid.GridSide;
int16_t& CellCount = ProgramGrid.CellCount;
std::string& SymbolSet = ProgramGrid.SymbolSet;
int16_t (&UnitCells)[kMaxSide][kMaxSide][2] = ProgramGrid.UnitCells;
std::array<CandidateSet, kMaxCells + 1>& Candidates = ProgramGrid.Candidates;
std::array<std::string, kMaxCells + 1>& Givens = ProgramGrid.Givens;
std::array<CandidateSet, kMaxCells + 1>& SavedCandidates = ProgramGrid.SavedCandidates;
std::array<int16_t, kMaxCells + 1>& PendingCells = ProgramGrid.PendingCells;
SolveRecord& LastSolve = ProgramGrid.LastSolve;

std::string CandidateText(int16_t cell) { return ProgramGrid.CandidateText(cell); }
int CandidateCount(int16_t cell) { return ProgramGrid.CandidateCount(cell); }
int16_t SymbolIndex(char symbol) { return ProgramGrid.SymbolIndex(symbol); }
CandidateSet SetOf(const std::string& text) { return ProgramGrid.SetOf(text); }

void SetupGrid() { ProgramGrid.SetupGrid(); }
void ClearGrid() { ProgramGrid.ClearGrid(); }
void SetGiven(int16_t cell, const std::string& symbol) { ProgramGrid.SetGiven(cell, symbol); }
void AssignCell(int16_t cell) { ProgramGrid.AssignCell(cell); }
void RemoveCandidate(int16_t target, int16_t source) { ProgramGrid.RemoveCandidate(target, source); }

int16_t SolvePuzzle() { return ProgramGrid.SolvePuzzle(); }
int16_t IsSolved() { return ProgramGrid.IsSolved(); }
void ApplyGivens() { ProgramGrid.ApplyGivens(); }
void SaveSnapshot() { ProgramGrid.SaveSnapshot(); }
void RestoreSnapshot() { ProgramGrid.RestoreSnapshot(); }

int16_t FindHiddenSingles() { return ProgramGrid.FindHiddenSingles(); }
int16_t FindLockedInLines() { return ProgramGrid.FindLockedInLines(); }
int16_t FindLockedInBoxes() { return ProgramGrid.FindLockedInBoxes(); }
int16_t FindHiddenSubsets() { return ProgramGrid.FindHiddenSubsets(); }
int16_t ResolveSquares() { return ProgramGrid.ResolveSquares(); }
int16_t FindNakedPairs() { return ProgramGrid.FindNakedPairs(); }
int16_t FindForcedByTrial() { return ProgramGrid.FindForcedByTrial(); }

SearchResult SolveCompletely(uint64_t nodeBudget) { return ProgramGrid.SolveCompletely(nodeBudget); }
int CountSolutions(int limit, uint64_t nodeBudget) { return ProgramGrid.CountSolutions(limit, nodeBudget); }

void SetPumpHook(PumpHook hook) { ProgramGrid.Pump = hook; }

const char* TechniqueName(int technique) {
    static const char* const kNames[kTechniqueCount + 1] = {
        "none",           "FindHiddenSingles", "FindLockedInLines", "FindLockedInBoxes",
        "FindHiddenSubsets", "ResolveSquares", "FindNakedPairs",    "FindForcedByTrial",
    };
    if (technique == kCompleteSearch) return "search";
    if (technique < 1 || technique > kTechniqueCount) return kNames[0];
    return kNames[technique];
}

}  // namespace sudoku
