/*
 * Answers the host questions through POSIX calls, and imitates a full disk by lowering this
 * process's file size limit.
 */
#include "support/host.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testhost {

long ProcessId() { return static_cast<long>(getpid()); }

int ExitCode(int systemStatus) { return WIFEXITED(systemStatus) ? WEXITSTATUS(systemStatus) : -1; }

int FileMode(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

namespace {
struct rlimit gSaved {};
void (*gOldHandler)(int) = SIG_DFL;
}  // namespace

bool LimitFileSize(long bytes) {
    if (getrlimit(RLIMIT_FSIZE, &gSaved) != 0) return false;
    // By default SIGXFSZ kills the process; with it ignored, the write fails with EFBIG instead.
    gOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = gSaved;
    // Only the soft limit drops, so RestoreFileSize can raise it again without privileges.
    tight.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &tight) == 0) return true;
    std::signal(SIGXFSZ, gOldHandler);
    return false;
}

void RestoreFileSize() {
    setrlimit(RLIMIT_FSIZE, &gSaved);
    std::signal(SIGXFSZ, gOldHandler);
}

}  // namespace testhost
