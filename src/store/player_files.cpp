#include "store/player_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "audio/alerts.h"
#include "common/atomic_file.h"
#include "common/file_list.h"
#include "audio/playback.h"
#include "common/files.h"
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

std::string PlayerFolder(const std::string& name) {
    const std::string data = UserDataFolder();
    if (!PathExists(data + "/" + Relative(name)) && PathExists(ProgramPath(name))) return platform::ProgramFolder();
    std::error_code ec;
    MakeFolders(data, ec);  // a failure shows when the caller writes
    return data;
}

std::string PlayerPath(const std::string& name) {
    const std::string folder = PlayerFolder(name);
    // In the program folder the name is found as every program file is (letter case too).
    if (folder == platform::ProgramFolder()) return ProgramPath(name);
    return folder + "/" + Relative(name);
}

namespace {

bool SameBytes(const std::string& a, const std::string& b) {
    std::ifstream x = InputFile(a), y = InputFile(b);
    if (!x || !y) return false;
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Puts `from` at `to`, never over a file there: a rename, or across file systems and out of
// a read-only folder a copy by the one whole-file write (which never leaves half a file),
// the original removed only once the copy is in place.
bool MoveWithoutOverwriting(const std::string& from, const std::string& to, std::string& error) {
    const std::string taken = "a file of that name is already there";
    if (PathExists(to)) {
        error = taken;
        return false;
    }
    std::error_code ec;
    RenamePath(from, to, ec);
    if (!ec) return true;
    std::string bytes;
    if (!ReadWholeFile(from, bytes)) {
        error = "it cannot be read";
        return false;
    }
    switch (WriteWholeFile(to, bytes, false, error)) {
        case WriteResult::Written: break;
        case WriteResult::Exists: error = taken; return false;
        case WriteResult::Failed: return false;
    }
    RemovePath(from, ec);  // a read-only program folder keeps its copy; the data one is used
    return true;
}

// The first of stem.usp, stem-2.usp, stem-3.usp... not taken in folder.
std::string FreePuzzleName(const std::string& folder, const std::string& file) {
    const std::string stem = file.substr(0, file.size() - 4);
    std::string candidate = folder + "/" + stem + ".usp";
    for (int suffix = 2; PathExists(candidate) && suffix < 100000; ++suffix)
        candidate = folder + "/" + stem + "-" + std::to_string(suffix) + ".usp";
    return candidate;
}

}  // namespace

int MovePlayerFilesToDataFolder() {
    const std::string program = platform::ProgramFolder();
    const std::string data = UserDataFolder();
    int moved = 0;
    std::error_code ec;
    auto move = [&](const std::string& from, const std::string& to) {
        std::string error;
        if (MoveWithoutOverwriting(from, to, error)) {
            ++moved;
            return;
        }
        // The same file kept in a read-only program folder after an earlier copy: not news.
        if (SameBytes(from, to)) return;
        LogError("Kept " + from + " where it is: it could not be moved to " + to +
                 " (" + error + ").");
    };
    static const char* const kFiles[] = {"saved.sds", "saved.sds.closed", "lostgame.log"};
    for (const FolderEntry& entry : ListFolder(program, ec)) {
        if (!entry.ordinaryFile) continue;
        for (const char* ours : kFiles) {
            if (!WildcardMatch(ours, entry.name)) continue;  // any letter case, as the game finds them
            std::error_code made;
            MakeFolders(data, made);
            move(program + "/" + entry.name, data + "/" + ours);
        }
    }
    ec.clear();
    const std::string puzzles = ProgramPath("puzzles");
    for (const FolderEntry& entry : ListFolder(puzzles, ec)) {
        if (!entry.ordinaryFile || !WildcardMatch("?*.usp", entry.name)) continue;
        const std::string from = puzzles + "/" + entry.name;
        std::error_code kind;
        MakeFolders(data + "/puzzles", kind);
        if (SameBytes(from, data + "/puzzles/" + entry.name)) {
            RemovePath(from, kind);  // copied before from a folder that was read-only
            continue;
        }
        move(from, FreePuzzleName(data + "/puzzles", entry.name));
    }
    // An emptied puzzles folder of the program goes too; one with other files stays.
    RemovePath(puzzles, ec);
    return moved;
}

namespace {

// ".NAME.XXXXXX": the temporary file of one of our atomic writes (mkstemp's six characters).
bool IsOurTemporary(const std::string& file) {
    if (file.size() < 9 || file[0] != '.' || file[file.size() - 7] != '.') return false;
    for (size_t i = file.size() - 6; i < file.size(); ++i) {
        const char c = file[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    const std::string name = file.substr(1, file.size() - 8);
    return name == "settings.ini" || name == "saved.sds" || name == "saved.sds.closed" || name == "lostgame.log" ||
           (name.size() > 4 && name.compare(name.size() - 4, 4, ".usp") == 0);
}

}  // namespace

int SweepStaleTemporaries(const std::vector<std::string>& folders) {
    int removed = 0;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (const FolderEntry& entry : ListFolder(folder, ec)) {
            if (!entry.ordinaryFile || !IsOurTemporary(entry.name)) continue;
            std::error_code rm;
            if (RemovePath(folder + "/" + entry.name, rm)) ++removed;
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
