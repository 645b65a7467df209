/*
 * Chooses between the per-user data folder and the program folder for a player's file and builds
 * the path in the one chosen. The choice is read from the disk on each request and not remembered,
 * so a name can resolve differently once its file appears in the data folder. Stale temporaries
 * are cleared separately, by matching file names in a list of folders.
 */
#include "app/player_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "audio/playback.h"
#include "platform/platform.h"

namespace common {

namespace {

std::string Relative(const std::string& name) {
    std::string relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return relative;
}

}  // namespace

std::string UserDataFolder() { return platform::DataFolder() + "/tavimo"; }

bool ProgramFolderWritable() {
    const std::filesystem::path probe = std::filesystem::path(platform::ProgramFolder()) / kWriteProbe;
    bool created = false;
    {
        // Append mode creates the probe when it is missing. The block closes the stream before the
        // file is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::app);
        created = out.is_open();
    }
    if (created) {
        std::error_code ec;
        std::filesystem::remove(probe, ec);
    }
    return created;
}

std::string PlayerFolder(const std::string& name) {
    namespace fs = std::filesystem;
    const std::string data = UserDataFolder();
    std::error_code ec;
    // What is already in the data folder wins, even when the program folder is writable. An error
    // in this check counts as absent.
    if (fs::exists(fs::path(data) / Relative(name), ec)) return data;
    if (ProgramFolderWritable()) return platform::ProgramFolder();
    fs::create_directories(data, ec);  // a failure shows when the caller writes
    return data;
}

std::string PlayerPath(const std::string& name) {
    const std::string folder = PlayerFolder(name);
    // In the program folder the name is found as every program file is (letter case too).
    if (folder == platform::ProgramFolder()) return ProgramPath(name);
    return folder + "/" + Relative(name);
}

namespace {

// ".NAME.XXXXXX": the temporary file of one of our atomic writes (mkstemp's six characters).
bool IsOurTemporary(const std::string& file) {
    // Nine is the shortest fit: two dots, a one-character name and six characters.
    if (file.size() < 9 || file[0] != '.' || file[file.size() - 7] != '.') return false;
    for (size_t i = file.size() - 6; i < file.size(); ++i) {
        const char c = file[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    // ".saved.sds.Ab3xYz" has 17 characters, so this takes 9 from index 1: "saved.sds".
    const std::string name = file.substr(1, file.size() - 8);
    return name == "settings.ini" || name == "saved.sds" ||
           (name.size() > 4 && name.compare(name.size() - 4, 4, ".usp") == 0);
}

}  // namespace

int SweepStaleTemporaries(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    int removed = 0;
    for (const std::string& folder : folders) {
        std::error_code ec;
        // A folder that is missing or unreadable sets ec and is passed over. Subfolders are not
        // entered, so PlayerFileFolders has to list each puzzles folder itself.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || !IsOurTemporary(it->path().filename().string())) continue;
            // Kept apart from ec, so that a failed removal does not end the scan.
            std::error_code rm;
            if (fs::remove(it->path(), rm)) ++removed;
        }
    }
    return removed;
}

std::vector<std::string> PlayerFileFolders() {
    const std::string data = UserDataFolder();
    const std::string program = platform::ProgramFolder();
    return {data, data + "/puzzles", program, program + "/puzzles",
            platform::ConfigFolder() + "/VOD070206"};
}

}  // namespace common
