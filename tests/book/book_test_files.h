// A scratch folder for the book tests, removed when the test ends.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/host.h"

namespace booktest {

struct TempFolder {
    std::filesystem::path root;

    TempFolder() {
        // The counter tells folders within one process apart and the process id tells processes
        // apart, so tests running side by side do not share one.
        static std::atomic<int> next{0};
        root = std::filesystem::temp_directory_path() /
               ("tavimo-book-" + std::to_string(testhost::ProcessId()) + "-" + std::to_string(next++));
        // A process id can come round again, so leftovers under the same name are cleared.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempFolder() {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name) const { return (root / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream out(root / name, std::ios::binary);
        out << text;
        return Path(name);
    }
};

}  // namespace booktest
