// Solving the current puzzle for the player after a lost game.
#pragma once

namespace puzzler {

// Solves PuzzleCells with the engine, finishing with the complete search when the
// techniques and guessing cannot, and writes every solved cell back into it. When the
// puzzle has no solution (or the search runs past its bound), says so in a message box;
// the cells the techniques did solve are still copied.
void SolveForPlayer();

}  // namespace puzzler
