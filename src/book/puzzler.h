// The puzzle book: ready-made puzzles by grid size and level, served at random, relabelled
// and scrambled, and loaded into the engine and PuzzleCells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace puzzler {

// "Easy" .. "Hardest", indexed by DifficultyLevel 0..6; filled by InitPuzzleBook.
extern std::array<std::string, 7> LevelNames;
// The book file in the program folder; filled by InitPuzzleBook.
extern std::string BookPath;
// The current puzzle, indexed 1..CellCount by cell number (element 0 is no cell): a symbol
// for a clue, "0" for an empty cell. SolveForPlayer later puts the solution here.
extern std::vector<std::string> PuzzleCells;

void InitPuzzleBook();

// A new game of the level from the book, for the current BoxSize (SetupGrid must have run):
// seeds the random source, serves and scrambles a puzzle, loads its clues into the engine
// and into PuzzleCells. When the level has no
// usable puzzle, PuzzleCells stays all "" and the engine is not touched.
void NewBookGame(uint8_t level);

// A random puzzle of the level, relabelled, with "0" for the empty cells; "" when the
// level has none. A damaged entry is skipped with a message and another one is served.
std::string GetBookPuzzle(uint8_t level);

// The puzzle after 40 random exchanges of lines within a stack or band, or of whole stacks
// or bands; every column, row and box goes onto a column, row or box, so a valid puzzle
// stays valid with the same number of clues.
std::string ScramblePuzzle(const std::string& text);

}  // namespace puzzler
