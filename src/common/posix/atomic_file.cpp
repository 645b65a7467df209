/*
 * Writes the data to a temporary file in the target's own folder, flushes it, and only then gives
 * it the target's name, so a reader finds the old file or the complete new one. The first failure
 * skips the later steps; its errno is kept while the temporary is removed.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace common {

WriteResult WriteWholeFile(const std::string& path, const std::string& data, bool replace, std::string& error,
                           unsigned permissions) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // Being in the same folder keeps both names on one file system, as rename and link require:
    // "a/b" gives "a/.b.XXXXXX".
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return WriteResult::Failed;
    }
    // mkstemp creates the file with 0600, so only other permissions need the call.
    bool ok = permissions == 0600 || ::fchmod(fd, static_cast<mode_t>(permissions)) == 0;
    for (size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // Flushed before the rename, or a crash could leave the new name on missing data.
    if (ok) ok = ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    WriteResult result = WriteResult::Written;
    if (ok && replace) {
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            ok = false;
            err = errno;
        }
    } else if (ok) {
        // Moved into place only under a name nobody has; where the file system cannot
        // rename that way, a hard link does the same.
        int rc = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            rc = ::link(temp.c_str(), path.c_str());
            if (rc == 0) ::unlink(temp.c_str());
        }
        if (rc != 0) {
            ok = false;
            err = errno;
            if (err == EEXIST) result = WriteResult::Exists;
        }
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = err;
        // Exists leaves error untouched; errno still says EEXIST.
        if (result != WriteResult::Exists) {
            error = std::strerror(err);
            result = WriteResult::Failed;
        }
        return result;
    }
    // Make the rename itself durable.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The file is already in place, so a failure here does not change the result.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return WriteResult::Written;
}

}  // namespace common
