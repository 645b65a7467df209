// Solving aids: notes, undo and redo, counts. The hint is in hint.cpp.
#include "game/aids.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "store/settings.h"
#include "audio/message.h"
#include "audio/playback.h"
#include "book/puzzler.h"
#include "engine/sudoku.h"
#include "game/game.h"
#include "game/game_internal.h"
#include "input/keyboard.h"

namespace mainGame {

// Turns the player's entries and note changes into steps that can be undone and redone, and speaks
// the results. WriteCell and ToggleNote describe an edit as before and after values per cell and
// hand it to Record; UndoStep and RedoStep replay those values through Apply and then announce the
// step. The counting methods only read the grid. All of them share PlayerCells and CellNotes,
// indexed by the 1-based cell number, with '0' standing for an empty cell. ResetAids clears notes
// and history together, since old steps name cells and notes of the previous grid.
std::vector<NoteSet> CellNotes;
bool NoteMode = false;
std::vector<GridStep> History;
// Number of steps in History now in force: the step below it is undone next, the step at it is
// redone next. It must stay between 0 and History.size().
size_t UndoPosition = 0;
int32_t HintsUsed = 0;
// Goes up on each recorded step, undo and redo, and ResetAids leaves it alone. An undo followed by
// a redo therefore gives a new number for the same grid.
uint32_t GridVersion = 0;
int16_t ToldWrongEntry = 0;
uint32_t ToldWrongAt = 0;

namespace {

void Refuse(int16_t x) { PlayFromStart(common::InvalidSound, CellPan(x), false); }

// Cells are numbered from 1 down each column, and the results are 0-based: with a side of 9, cell
// 12 gives column 11 / 9 = 1 and row 11 % 9 = 2.
int16_t ColumnOf(int16_t cell) { return static_cast<int16_t>((cell - 1) / sudoku::GridSide); }
int16_t RowOf(int16_t cell) { return static_cast<int16_t>((cell - 1) % sudoku::GridSide); }

// Growing the vector moves its elements, so a reference from here must not be kept across a change
// of its size.
NoteSet& NotesOf(int16_t cell) {
    if (CellNotes.size() < static_cast<size_t>(sudoku::CellCount) + 1)
        CellNotes.resize(static_cast<size_t>(sudoku::CellCount) + 1, 0);
    return CellNotes[static_cast<size_t>(cell)];
}

char SymbolAt(int16_t cell) {
    const std::string& s = PlayerCells[static_cast<size_t>(cell)];
    return s.empty() ? '0' : s[0];
}

// The cells sharing a row, column or region with cell, each once, cell excluded.
std::vector<int16_t> PeersOf(int16_t cell) {
    const int16_t x = ColumnOf(cell), y = RowOf(cell), b = sudoku::BoxSize;
    std::vector<int16_t> out;
    for (int16_t i = 0; i < sudoku::GridSide; ++i) {
        const int16_t inColumn = CellIndex(x, i), inRow = CellIndex(i, y);
        // Walks the box column by column from its first cell: for x = 4, y = 7, b = 3 and i = 5
        // this is column 3 + 1 = 4, row 6 + 2 = 8.
        const int16_t inBox = CellIndex(static_cast<int16_t>(x / b * b + i / b), static_cast<int16_t>(y / b * b + i % b));
        for (int16_t n : {inColumn, inRow, inBox})
            if (n != cell && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

// Writes both symbol and notes and leaves History alone, so it serves new edits as well as undo
// and redo.
void Apply(const CellChange& c, bool forward) {
    PlayerCells[static_cast<size_t>(c.cell)] = std::string(1, forward ? c.after : c.before);
    NotesOf(c.cell) = forward ? c.notesAfter : c.notesBefore;
}

// Keeps a step that changed something and makes it the newest: what was undone is gone.
void Record(GridStep step) {
    if (step.changes.empty()) return;
    History.resize(UndoPosition);
    History.push_back(std::move(step));
    // Drops the oldest step once the limit is passed; UndoPosition is set afterwards because the
    // indexes have shifted.
    if (History.size() > kMaxHistory) History.erase(History.begin());
    UndoPosition = History.size();
    ++GridVersion;
}

// The cell as the step left it: where, its sound, and its notes when they changed.
void AnnounceStep(const GridStep& step) {
    // The first change is the cell the player acted on; WriteCell puts peers that lost a note
    // behind it, and they are not announced.
    const CellChange& c = step.changes.front();
    SayPlace(c.cell);
    if (common::TypeAhead()) return;
    SayCell(ColumnOf(c.cell), RowOf(c.cell), true);
    if (c.notesBefore != c.notesAfter && SymbolAt(c.cell) == '0' && !common::TypeAhead())
        SayNotes(ColumnOf(c.cell), RowOf(c.cell));
}

}  // namespace

void ResetAids() {
    CellNotes.assign(static_cast<size_t>(sudoku::CellCount) + 1, 0);
    NoteMode = false;
    History.clear();
    UndoPosition = 0;
    HintsUsed = 0;
    ToldWrongEntry = 0;
}

// The bit follows the symbol's position in SymbolSet, so the third symbol gives 1 << 2 = 4.
// Unknown symbols give 0, which callers use as the test for invalid input.
NoteSet NoteBit(char symbol) {
    const size_t i = sudoku::SymbolSet.find(symbol);
    if (symbol == 0 || i == std::string::npos) return 0;
    return static_cast<NoteSet>(1u << i);
}

void SayPlace(int16_t cell) {
    common::Say(common::LocationMessage(ColumnOf(cell) + 1, RowOf(cell) + 1));
}

std::string SymbolWord(char symbol) {
    if (symbol >= '1' && symbol <= '9') return std::string("sounds\\numbers\\") + symbol + ".wav";
    return std::string("system\\initials\\") + symbol + ".wav";
}

void ToggleNoteMode() {
    NoteMode = !NoteMode;
    common::Say(common::Recording(NoteMode ? "sounds\\notemode.wav" : "sounds\\symbolmode.wav"));
}

void ToggleNote(int16_t x, int16_t y, const std::string& symbol) {
    const int16_t n = CellIndex(x, y);
    // Notes belong to the empty cells the player may fill.
    if (SolutionView || puzzler::PuzzleCells[static_cast<size_t>(n)] != "0" || SymbolAt(n) != '0') {
        Refuse(x);
        return;
    }
    CellChange c{n, '0', '0', NotesOf(n), NotesOf(n)};
    if (symbol == "0") {
        // 0 clears the cell's notes.
        c.notesAfter = 0;
    } else {
        const NoteSet bit = symbol.empty() ? 0 : NoteBit(symbol[0]);
        if (!bit) {
            Refuse(x);
            return;
        }
        // Flips just this symbol: notes 5 with bit 4 become 1, and a second press brings back 5.
        c.notesAfter = c.notesBefore ^ bit;
    }
    // Clearing notes that are already empty records nothing, so it uses up no undo step and keeps
    // the steps waiting for redo.
    if (c.notesAfter != c.notesBefore) Record(GridStep{{c}});
    NotesOf(n) = c.notesAfter;
    if (symbol == "0") {
        common::Say(common::Recording("sounds\\nonotes.wav", CellPan(x)));
        return;
    }
    common::Say(common::NoteToggledMessage(symbol[0], SymbolWord(symbol[0]), (c.notesAfter & NoteBit(symbol[0])) != 0,
                                           CellPan(x)));
}

void SayNotes(int16_t x, int16_t y) {
    const int16_t n = CellIndex(x, y);
    const NoteSet notes = NotesOf(n);
    std::vector<std::pair<char, std::string>> listed;
    for (size_t i = 0; i < sudoku::SymbolSet.size(); ++i)
        if (notes & (1u << i)) listed.emplace_back(sudoku::SymbolSet[i], SymbolWord(sudoku::SymbolSet[i]));
    common::Say(common::NotesMessage(listed, CellPan(x)));
}

// Builds one step from the entry and the peer notes it strikes out, so a single undo restores them
// all.
void WriteCell(int16_t cell, char symbol, bool peers) {
    GridStep step;
    const NoteSet bit = NoteBit(symbol);
    // Placing a symbol drops the cell's own notes, while writing '0' keeps whatever notes it has.
    step.changes.push_back({cell, SymbolAt(cell), symbol, NotesOf(cell), symbol == '0' ? NotesOf(cell) : NoteSet{0}});
    if (peers && bit && common::RemoveNotesOnPlacing) {
        for (int16_t p : PeersOf(cell)) {
            const NoteSet notes = NotesOf(p);
            if (notes & bit) step.changes.push_back({p, SymbolAt(p), SymbolAt(p), notes, static_cast<NoteSet>(notes & ~bit)});
        }
    }
    const CellChange& first = step.changes.front();
    // Writing what is already there is dropped before Record can discard the redo steps. With more
    // than one change the step still counts, because peers lose notes even if the cell stays the
    // same.
    if (first.before == first.after && first.notesBefore == first.notesAfter && step.changes.size() == 1) return;
    // Must come before Record, which takes the step over by move.
    for (const CellChange& c : step.changes) Apply(c, true);
    Record(std::move(step));
}

void UndoStep() {
    if (SolutionView) {
        Refuse(CursorX);
        return;
    }
    if (UndoPosition == 0) {
        common::Say(common::Recording("sounds\\noundo.wav"));
        return;
    }
    ++GridVersion;
    // The step stays in History for RedoStep: with three steps in force, the position goes from 3
    // to 2 and History[2] is reversed; a redo applies History[2] and returns to 3.
    const GridStep& step = History[--UndoPosition];
    for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) Apply(*c, false);
    AnnounceStep(step);
}

void RedoStep() {
    if (SolutionView) {
        Refuse(CursorX);
        return;
    }
    if (UndoPosition >= History.size()) {
        common::Say(common::Recording("sounds\\noredo.wav"));
        return;
    }
    ++GridVersion;
    const GridStep& step = History[UndoPosition++];
    for (const CellChange& c : step.changes) Apply(c, true);
    AnnounceStep(step);
}

// Counts symbols as entered, right or wrong, so a result can exceed GridSide.
int CountSymbol(char symbol) {
    int count = 0;
    for (int n = 1; n <= sudoku::CellCount; ++n)
        if (SymbolAt(static_cast<int16_t>(n)) == symbol) ++count;
    return count;
}

void SaySymbolCounts() {
    const char here = SymbolAt(CellIndex(CursorX, CursorY));
    const int32_t pan = CellPan(CursorX);
    if (here != '0') {
        common::Say(common::SymbolCountsMessage({{here, SymbolWord(here), CountSymbol(here)}}, pan, true));
        return;
    }
    std::vector<common::SymbolCount> counts;
    // Lists the symbols still to be placed; on a side of 9, one entered nine times or more is left
    // out.
    for (char symbol : sudoku::SymbolSet)
        if (CountSymbol(symbol) < sudoku::GridSide) counts.push_back({symbol, SymbolWord(symbol), CountSymbol(symbol)});
    common::Say(common::SymbolCountsMessage(counts, pan, false));
}

void SayEmptyCounts() {
    int row = 0, column = 0, region = 0;
    const int16_t r = RegionOf(CursorX, CursorY);
    for (int16_t x = 0; x < sudoku::GridSide; ++x) {
        for (int16_t y = 0; y < sudoku::GridSide; ++y) {
            if (SymbolAt(CellIndex(x, y)) != '0') continue;
            // An empty cell under the cursor adds to all three counts, as it lies in its own row,
            // column and region.
            if (y == CursorY) ++row;
            if (x == CursorX) ++column;
            if (RegionOf(x, y) == r) ++region;
        }
    }
    common::Say(common::EmptyCountsMessage(!common::AdvancedMode, row, column, region));
}

}  // namespace mainGame
