#include "support/host.h"

#include <windows.h>

#include <system_error>

namespace testhost {

std::filesystem::path MakeTempFolder(const std::string& prefix, const std::filesystem::path& base) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    unsigned long long state = static_cast<unsigned long long>(now.QuadPart) ^ GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const auto folder = base / (prefix + std::to_string(state >> 24));
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) return folder;
    }
    return {};
}

long ProcessId() { return static_cast<long>(GetCurrentProcessId()); }

int ExitCode(int systemStatus) { return systemStatus; }

int FileMode(const std::filesystem::path&) { return -1; }

bool LimitFileSize(long) { return false; }

void RestoreFileSize() {}

}  // namespace testhost
