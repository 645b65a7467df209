// Solving the current puzzle for the player after a lost game.
#pragma once

namespace puzzler {

// Solves PuzzleCells with the engine and writes every solved cell back into it. When the
// engine cannot finish, says so in a message box; the cells it did solve are still copied.
void SolveForPlayer();

}  // namespace puzzler
