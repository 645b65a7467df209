// What the tests need of the host that differs by system (support/posix/, support/win32/).
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testhost {

// A new folder of this test's own under base (the system's temporary folder by default);
// empty when none could be made. Only the one who makes a folder gets it, as with mkdtemp.
inline std::filesystem::path MakeTempFolder(const std::string& prefix,
                                            const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        std::error_code ec;
        if (std::filesystem::create_directory(base / name, ec)) return base / name;
        if (ec) return {};
    }
    return {};
}

// This process's id, which keeps the folders of test processes running side by side apart.
long ProcessId();

// The exit code of a command run by std::system; -1 when it did not exit by itself.
int ExitCode(int systemStatus);

// The permission bits of a file; -1 where the system keeps none.
int FileMode(const std::filesystem::path& path);

// Makes every write of this process past `bytes` into a file fail, as a full disk does;
// false where the system cannot. RestoreFileSize lifts it.
bool LimitFileSize(long bytes);
void RestoreFileSize();

}  // namespace testhost
