// A new, empty folder of the caller's own under the system's temporary folder, on any
// system (mkdtemp is POSIX only).
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace testsupport {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    static std::mt19937_64 names{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder = base / (prefix + std::to_string(names()));
        // create_directory is false when the name is taken: someone else's, try another.
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("no new folder could be made in " + base.string());
}

}  // namespace testsupport
