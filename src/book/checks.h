// The end-of-game judgement of the player's grid, the lost-game log and the file test.
#pragma once

#include <string>
#include <vector>

namespace common {

// The grid judged: one-character strings indexed by cell number 1..GridSide*GridSide
// (cell number x * GridSide + y + 1), "0" or "" for an empty cell.
// boxSize 3 gives the 9x9 grid, 4 the 16x16 one.
bool RowsComplete(const std::string* cells, int boxSize);
bool ColumnsComplete(const std::string* cells, int boxSize);
bool BoxesComplete(const std::string* cells, int boxSize);
// True when every row, column and box holds all the symbols; otherwise writes the grid
// (and the puzzle it started from, when given, in the same form) into "lostgame.log" in
// the player's folder (PlayerFolder) and returns false.
bool CheckSolution(const std::string* cells, int boxSize, const std::string* puzzle = nullptr);
// The lost-game log text for the grid and the puzzle (when given), without the final line
// end WriteLog adds.
std::string LostGameText(const std::string* cells, int boxSize, const std::string* puzzle = nullptr);
// Writes the lost-game log whatever the grid holds (a game lost on time).
void WriteLostGame(const std::string* cells, int boxSize, const std::string* puzzle);

// Writes text and a final CR LF into fileName in the player's folder, after deleting the
// old file when replace is true. A failure only shows "Write log info error.".
void WriteLog(const std::string& fileName, const std::string& text, bool replace);
// The ordinary files in folder that match pattern ("*" and "?" wildcards, letter case
// ignored), in alphabetical order; folder "" is the program folder, a relative folder lies
// under the program folder.
std::vector<std::string> MatchingFiles(const std::string& pattern, const std::string& folder);
// True when at least one file is in MatchingFiles(pattern, folder).
bool FileExists(const std::string& pattern, const std::string& folder);

}  // namespace common
