// One copy at a time: a lock file in the runtime folder, and beside it a datagram socket on
// which the running copy hears later copies ask it to come to the front.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

int gLockFd = -1;
int gRaiseSocket = -1;
std::string gSocketPath;

// The uid keeps users apart when the runtime folder is the shared temporary folder.
std::string InstancePath(const std::string& name, const char* suffix) {
    return platform::RuntimeFolder() + "/" + name + "-" + std::to_string(getuid()) + suffix;
}

bool FillAddress(sockaddr_un& addr, const std::string& path) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void RemoveSocket() {
    if (gRaiseSocket >= 0) close(gRaiseSocket);
    gRaiseSocket = -1;
    if (!gSocketPath.empty()) unlink(gSocketPath.c_str());
}

void OpenRaiseChannel(const std::string& name) {
    std::string path = InstancePath(name, ".sock");
    sockaddr_un addr;
    if (!FillAddress(addr, path)) return;
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    // We hold the lock, so a socket left by a copy that crashed is ours to replace.
    unlink(path.c_str());
    mode_t old = umask(077);
    int bound = bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    umask(old);
    if (bound != 0) {
        close(s);
        return;
    }
    gRaiseSocket = s;
    gSocketPath = path;
    std::atexit(RemoveSocket);
}

}  // namespace

namespace platform::sdl {

bool TakeRaiseRequest() {
    if (gRaiseSocket < 0) return false;
    char buf[32];
    return recv(gRaiseSocket, buf, sizeof buf, MSG_DONTWAIT) >= 0;
}

int RaiseRequestFd() { return gRaiseSocket; }

}  // namespace platform::sdl

namespace platform {

bool ClaimSingleInstance(const std::string& name) {
    if (gLockFd >= 0) return true;
    int fd = open(InstancePath(name, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Without a lock file we cannot tell; better one copy too many than no game at all.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        return err != EWOULDBLOCK;
    }
    gLockFd = fd;  // kept open: the claim lasts until the process ends
    OpenRaiseChannel(name);
    return true;
}

void RaiseRunningInstance(const std::string& name) {
    sockaddr_un addr;
    if (!FillAddress(addr, InstancePath(name, ".sock"))) return;
    int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    static const char kRequest[] = "raise";
    sendto(s, kRequest, sizeof kRequest - 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&addr),
           sizeof addr);
    close(s);
}

}  // namespace platform
