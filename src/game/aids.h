// Solving aids during play: pencil marks (notes), undo and redo of the player's changes,
// counts of symbols and of empty cells, and a hint from the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mainGame {

// Notes of each cell, indexed 0..CellCount like PlayerCells: bit s-1 for the symbol with
// index s (its 1-based position in the symbol set).
using NoteSet = uint16_t;
extern std::vector<NoteSet> CellNotes;
// Symbol keys write notes instead of symbols.
extern bool NoteMode;

// One cell before and after a change.
struct CellChange {
    int16_t cell = 0;
    char before = '0', after = '0';      // PlayerCells symbol, '0' for empty
    NoteSet notesBefore = 0, notesAfter = 0;
};
// One action of the player: the cell acted on first, then every cell it changed (placing a
// symbol also takes it out of the notes of the cell's row, column and region).
struct GridStep {
    std::vector<CellChange> changes;
};
// Every step of the game so far; the first UndoPosition of them are in force, the rest can
// be redone. A new step drops those.
extern std::vector<GridStep> History;
extern size_t UndoPosition;
// More steps than this drop the oldest (so that a saved game stays well under the size the
// reader takes).
constexpr size_t kMaxHistory = 2000;
// Counts every change, undo and redo of the game.
extern uint32_t GridVersion;

// Hints asked for in this game (a timed game's score pays for each).
extern int32_t HintsUsed;
// What a hint costs a timed game: the score falls as if this much more time had passed.
constexpr int32_t kHintPenaltyMs = 60000;

// The wrong entry the last hint told of, and GridVersion then: the next press says where
// while nothing has changed.
extern int16_t ToldWrongEntry;
extern uint32_t ToldWrongAt;

// No notes, no history, symbol mode, no hints: a new game.
void ResetAids();

// ---- notes ------------------------------------------------------------------------------
NoteSet NoteBit(char symbol);  // 0 for a character that is not a symbol of the grid
// The symbol key in note mode: adds or removes the note, or refuses.
void ToggleNote(int16_t x, int16_t y, const std::string& symbol);
void ToggleNoteMode();
// "notes" and the cell's notes in symbol order, or "no notes".
void SayNotes(int16_t x, int16_t y);
// A symbol (or "0") written into the player's cell as one undoable step: the cell's notes
// go, and with RemoveNotesOnPlacing so does the symbol from the notes of its row, column
// and region (unless peers is false: the Ctrl stepping passes through symbols).
void WriteCell(int16_t cell, char symbol, bool peers);

// ---- undo and redo ---------------------------------------------------------------------
void UndoStep();
void RedoStep();

// ---- counts ----------------------------------------------------------------------------
// How often the symbol under the cursor stands in the grid; on an empty cell, each symbol
// that is not yet complete.
void SaySymbolCounts();
// The empty cells of the cursor's row, column and region.
void SayEmptyCounts();
int CountSymbol(char symbol);

// ---- hint ------------------------------------------------------------------------------
// What the engine finds for the player's grid.
struct HintResult {
    enum Kind { Step, WrongEntry, Complete, NoStep } kind = NoStep;
    int16_t cell = 0;       // Step: the cell to fill; WrongEntry: the first wrong entry
    char symbol = 0;        // Step: what goes there
    // Step: 0 the only symbol left for the cell, 1 hidden single, 2..7 the technique (its
    // order in the solver) the way to the cell needs at most.
    int technique = 0;
    int unit = 0;           // technique 1: 0 region, 1 column, 2 row
};
HintResult FindHint();
// The hint key: says the hint (a wrong entry: that there is one, and where on the next
// press); moves nothing.
void SayHint();

// "column", its number, "row", its number.
void SayPlace(int16_t cell);
// The spoken word of a symbol ("sounds\numbers\5.wav", "system\initials\A.wav").
std::string SymbolWord(char symbol);

}  // namespace mainGame
