#include "store/player_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "audio/alerts.h"
#include "common/atomic_file.h"
#include "common/file_list.h"
#include "audio/playback.h"
#include "common/file_names.h"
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
    namespace fs = std::filesystem;
    const std::string data = UserDataFolder();
    std::error_code ec;
    if (!fs::exists(PathFromUtf8(data + "/" + Relative(name)), ec) &&
        fs::exists(PathFromUtf8(ProgramPath(name)), ec))
        return platform::ProgramFolder();
    fs::create_directories(PathFromUtf8(data), ec);  // a failure shows when the caller writes
    return data;
}

std::string PlayerPath(const std::string& name) {
    const std::string folder = PlayerFolder(name);
    // In the program folder the name is found as every program file is (letter case too).
    if (folder == platform::ProgramFolder()) return ProgramPath(name);
    return folder + "/" + Relative(name);
}

namespace {

namespace fs = std::filesystem;

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// Puts `from` at `to`, never over a file there: a rename, or across file systems and out of
// a read-only folder a copy by the one whole-file write (which never leaves half a file),
// the original removed only once the copy is in place.
bool MoveWithoutOverwriting(const fs::path& from, const fs::path& to, std::string& error) {
    const std::string taken = "a file of that name is already there";
    std::error_code ec;
    if (fs::exists(to, ec)) {
        error = taken;
        return false;
    }
    fs::rename(from, to, ec);
    if (!ec) return true;
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        error = "it cannot be read";
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    switch (WriteWholeFile(Utf8FromPath(to), bytes, false, error)) {
        case WriteResult::Written: break;
        case WriteResult::Exists: error = taken; return false;
        case WriteResult::Failed: return false;
    }
    fs::remove(from, ec);  // a read-only program folder keeps its copy; the data one is used
    return true;
}

// The first of stem.usp, stem-2.usp, stem-3.usp... not taken in folder.
fs::path FreePuzzleName(const fs::path& folder, const std::string& file) {
    const std::string stem = file.substr(0, file.size() - 4);
    std::error_code ec;
    fs::path candidate = folder / PathFromUtf8(stem + ".usp");
    for (int suffix = 2; fs::exists(candidate, ec) && suffix < 100000; ++suffix)
        candidate = folder / PathFromUtf8(stem + "-" + std::to_string(suffix) + ".usp");
    return candidate;
}

}  // namespace

int MovePlayerFilesToDataFolder() {
    const fs::path program = PathFromUtf8(platform::ProgramFolder());
    const fs::path data = PathFromUtf8(UserDataFolder());
    int moved = 0;
    std::error_code ec;
    auto move = [&](const fs::path& from, const fs::path& to) {
        std::string error;
        if (MoveWithoutOverwriting(from, to, error)) {
            ++moved;
            return;
        }
        // The same file kept in a read-only program folder after an earlier copy: not news.
        if (SameBytes(from, to)) return;
        LogError("Kept " + Utf8FromPath(from) + " where it is: it could not be moved to " + Utf8FromPath(to) +
                 " (" + error + ").");
    };
    static const char* const kFiles[] = {"saved.sds", "saved.sds.closed", "lostgame.log"};
    for (fs::directory_iterator it(program, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string file = Utf8FromPath(it->path().filename());
        for (const char* ours : kFiles) {
            if (!WildcardMatch(ours, file)) continue;  // any letter case, as the game finds them
            fs::create_directories(data, kind);
            move(it->path(), data / ours);
        }
    }
    ec.clear();
    const fs::path puzzles = PathFromUtf8(ProgramPath("puzzles"));
    for (fs::directory_iterator it(puzzles, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const std::string file = Utf8FromPath(it->path().filename());
        if (!it->is_regular_file(kind) || !WildcardMatch("?*.usp", file)) continue;
        fs::create_directories(data / "puzzles", kind);
        if (SameBytes(it->path(), data / "puzzles" / PathFromUtf8(file))) {
            fs::remove(it->path(), kind);  // copied before from a folder that was read-only
            continue;
        }
        move(it->path(), FreePuzzleName(data / "puzzles", file));
    }
    // An emptied puzzles folder of the program goes too; one with other files stays.
    fs::remove(puzzles, ec);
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
    namespace fs = std::filesystem;
    int removed = 0;
    for (const std::string& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || !IsOurTemporary(Utf8FromPath(it->path().filename()))) continue;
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
