// Where the player's own files live: the saved game, the custom puzzles and the lost-game
// log. They stay in the program folder while the player may write there (a build from
// source, a copy in the home folder); an installed game's folder usually is not writable,
// and then they live in the per-user data folder, DataFolder()/tavimo. A file or folder
// already present in the data folder is always the one used, so it is looked for there
// first. (The settings have their own place, see settings.h.)
#pragma once

#include <string>
#include <vector>

namespace common {

// The per-user data folder of the game, without a trailing separator.
std::string UserDataFolder();

// True when a file can be created in the program folder. Decided by trying (with the file
// kWriteProbe, removed again): permission bits do not bind root, and a read-only mount
// ignores them.
bool ProgramFolderWritable();
inline constexpr const char* kWriteProbe = ".tavimo-write-probe";

// The folder that holds the player's file or folder `name` (relative, "\" or "/"), without
// a trailing separator: the data folder when `name` exists there, otherwise the program
// folder when it is writable, otherwise the data folder (created when missing).
std::string PlayerFolder(const std::string& name);

// The full path of the player's file or folder `name` in PlayerFolder(name).
std::string PlayerPath(const std::string& name);

// Removes the temporary files that interrupted atomic writes of ours left in folders
// (only one copy of the game runs, so none is in use); returns how many.
int SweepStaleTemporaries(const std::vector<std::string>& folders);
// Every folder where our writes put temporary files: the data folder and its puzzles, the
// program folder and its puzzles, the settings folder.
std::vector<std::string> PlayerFileFolders();

}  // namespace common
