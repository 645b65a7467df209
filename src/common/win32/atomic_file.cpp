// The whole-file write on Windows: the temporary beside the target has the same
// ".NAME.XXXXXX" form as on POSIX (so start-up sweeps it alike), is flushed, then moved
// over the target by MoveFileExW, which replaces an existing file only when asked and
// reaches the disk before it returns.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/files.h"

namespace common {

namespace {

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_INVALID_NAME:
            return EINVAL;
        default:
            return EIO;
    }
}

// Six letters or digits, as mkstemp makes them, different on each try.
std::wstring RandomSuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long state = 0;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    state ^= static_cast<unsigned long long>(now.QuadPart) ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    std::wstring out;
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        out += static_cast<wchar_t>(kLetters[(state >> 33) % (sizeof kLetters - 1)]);
    }
    return out;
}

bool WriteAll(HANDLE file, const std::string& data) {
    for (size_t done = 0; done < data.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data.data() + done, chunk, &written, nullptr)) return false;
        if (written == 0) {
            // A write that succeeds with nothing written sets no error of its own: the last
            // error would be an older call's. No progress means no room.
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

// No permissions here: the player's folders are the user's own by their access lists.
WriteResult WriteWholeFile(const std::string& path, const std::string& data, bool replace, std::string& error,
                           unsigned) {
    const std::filesystem::path target = PathFromUtf8(path);
    const std::wstring prefix = (target.parent_path() / (L"." + target.filename().native() + L".")).native();
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temp = prefix + RandomSuffix();
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        error = std::strerror(errno);
        return WriteResult::Failed;
    }
    bool ok = WriteAll(file, data) && FlushFileBuffers(file);
    DWORD cause = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        cause = GetLastError();
    }
    const DWORD how = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (ok && !MoveFileExW(temp.c_str(), target.c_str(), how)) {
        ok = false;
        cause = GetLastError();
    }
    if (ok) return WriteResult::Written;
    DeleteFileW(temp.c_str());
    errno = ErrnoOf(cause);
    if (errno == EEXIST && !replace) return WriteResult::Exists;
    error = std::strerror(errno);
    return WriteResult::Failed;
}

}  // namespace common
