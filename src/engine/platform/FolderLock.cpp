#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace Quarn::Engine {

FolderLock::~FolderLock() {
    Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::Result FolderLock::TryLock(const std::filesystem::path& folder,
                                       const std::string& fileName) {
    Release();
    const std::filesystem::path file = folder / fileName;
    // Close-on-exec: a program started from the game (a link's opener) must not keep the lock
    // once the game has ended. No following a link left in the folder's place of the file.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    if (fd < 0) return {Outcome::Failed, std::generic_category().message(errno)};
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {Outcome::InUse, {}};
        return {Outcome::Failed, std::generic_category().message(error)};
    }
    fd_ = fd;
    return {Outcome::Held, {}};
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace Quarn::Engine
