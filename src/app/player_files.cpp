#include "app/player_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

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

}  // namespace common
