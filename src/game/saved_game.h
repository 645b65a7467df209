// The saved game: one interrupted game in "saved.sds" among the player's files, with its cells
// and theme stored as offset codes so that the file does not show the puzzle in plain text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "platform/platform.h"

namespace mainGame {

// Written first in every saved game and the base of its scramble offset. Large enough that
// no code of a non-empty cell comes out as 0 (the offset exceeds every cell number plus
// every character code), small enough that no code leaves 32 bits.
constexpr int32_t SaveKeyBase = 20070206;

// Writes the current game to "saved.sds" (replacing any earlier one) and says "saved".
// False, after a message, when the file could not be written; nothing is replaced then.
bool SaveGame();
// The game in play as the bytes of a saved game.
std::string SavedGameBytes();
// Writes the game in play as the saved game; false with the reason in error.
bool WriteSavedGame(std::string& error);
// What a close keeps of the game in play: the saved game and the mark for the next main
// menu, in the order they are written.
std::vector<platform::LastFile> GameClosingFiles();
// At a close of the window or a signal during play: GameClosingFiles written without a
// word. False, logged, when one of them could not be.
bool KeepGameOnClose();
// True once after a game was kept at a close (the mark is removed).
bool TakeClosedMarker();
// The saved game is gone: a resumed game ended.
void RemoveSavedGame();

// Reads "saved.sds" into the game state and deletes it. When there is no usable saved game
// it says so, leaves the file where it is and returns false. A file that does not begin
// with SaveKeyBase is refused after the message "Error!".
bool LoadSavedGame();

// ---- dates as the file stores them: days since 30 December 1899, time of day as the fraction
double DateSerial(const platform::LocalTime& t);
// Day, month and year of a stored date; false when the value is no date (not finite, or
// outside the years 100..9999).
bool DateOfSerial(double serial, int& day, int& month, int& year);
// The scramble offset of a file saved on that date.
int32_t ScrambleOffset(int day, int month, int year);

// ---- writing whole files (common/atomic_file.h) ---------------------------------------
using common::WriteResult;
using common::WriteWholeFile;

}  // namespace mainGame
