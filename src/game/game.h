// A game from set-up to end.
#pragma once

#include <string>

namespace mainGame {

// Set by the menus for the next RunGame.
extern std::string CustomPuzzleFile;  // a file in "puzzles", "" for none
extern bool SavedGameFlag;            // resume the saved game

void RunGame();

}  // namespace mainGame
