// Where the player's own files live: the saved game, the custom puzzles and the lost-game
// log (the error log too, see alerts.h). They live in the per-user data folder,
// DataFolder()/tavimo, never beside the program, so that removing or rebuilding the program
// cannot take them. Earlier versions kept them beside the program while it could be written;
// such files are moved once, at start. (The settings have their own place, see settings.h.)
#pragma once

#include <string>
#include <vector>

namespace common {

// The per-user data folder of the game, without a trailing separator.
std::string UserDataFolder();

// The folder that holds the player's file or folder `name` (relative, "\" or "/"), without
// a trailing separator: the data folder (created when missing), or the program folder when
// `name` is only there because moving it failed (so it is still found, not lost).
std::string PlayerFolder(const std::string& name);

// The full path of the player's file or folder `name` in PlayerFolder(name).
std::string PlayerPath(const std::string& name);

// Moves the player's files an earlier version left in the program folder into the data
// folder, never over a file there: a custom puzzle whose name is taken gets the next free
// "-N" name; a saved game or log whose name is taken stays where it is (logged). A file that
// cannot be moved (a read-only program folder) is copied. Returns how many were moved or
// copied. Failures go to the error log; nothing is removed unless its copy is in place.
int MovePlayerFilesToDataFolder();

// Removes the temporary files that interrupted atomic writes of ours left in folders
// (only one copy of the game runs, so none is in use); returns how many.
int SweepStaleTemporaries(const std::vector<std::string>& folders);
// Every folder where our writes put temporary files: the data folder and its puzzles, the
// program folder and its puzzles (earlier versions wrote there), the settings folder.
std::vector<std::string> PlayerFileFolders();

}  // namespace common
