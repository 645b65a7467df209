// Custom puzzles: made by the player on an empty grid, kept as "*.usp" files in the folder
// "puzzles" among the player's files (common::PlayerPath), and played later with their
// symbols as givens.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace mainGame {

// Set-up of a game that makes a custom puzzle: an empty grid of the chosen BoxSize.
void NewBlankPuzzle();
// Every element 0..CellCount of PuzzleCells becomes "0".
void ClearPuzzleCells();
// Writes PlayerCells as a new custom puzzle file and spells its name. A name already taken
// gets "-2", "-3", ... before ".usp": a puzzle is never replaced. When it cannot be stored,
// tryAgain asks the player whether to try once more.
void SaveCustomPuzzle(bool (*tryAgain)());
// At a close of the window or a signal while a puzzle is made: a grid with anything typed
// is stored as a custom puzzle without a word, and its name left for the next main menu.
// False (logged) when it or its mark could not be stored.
bool KeepPuzzleOnClose();
// The same as whole files ready to write: the puzzle under the first free name of this
// minute and the mark naming it; none for an untouched grid.
std::vector<platform::LastFile> PuzzleClosingFiles();
// Once after a puzzle was kept at a close: tells the player so and spells its name.
void TellPuzzleKeptOnClose();
// Reads the file named by CustomPuzzleFile into PuzzleCells, with the grid size of the file.
// A file that cannot be read, is short, has another grid size or holds anything but one
// symbol or "0" per entry gives the invalid sound and "This custom puzzle is damaged"
// (logged with the reason), changes nothing and returns false.
bool LoadCustomPuzzle();

// The file name, without ".usp", of a puzzle saved at t: "14-12-07P7" for 15:07 on
// 14 December 2007.
std::string CustomPuzzleName(const platform::LocalTime& t);

}  // namespace mainGame
