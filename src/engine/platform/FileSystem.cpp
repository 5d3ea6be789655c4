#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace Quarn::Engine::FileSystem {
namespace {

// Records why an operation failed; the words default to the system's text for the error.
bool Fail(FileError* error, std::error_code code, std::string cause = {}) {
    if (error) {
        error->code = code;
        error->cause = cause.empty() ? code.message() : std::move(cause);
    }
    return false;
}

bool FailErrno(FileError* error, int errnoValue) {
    return Fail(error, std::error_code(errnoValue, std::generic_category()));
}

// size: the file's size when known before the read.
bool TooLarge(FileError* error, std::optional<std::uintmax_t> size, std::uintmax_t maxBytes) {
    return Fail(error, std::make_error_code(std::errc::file_too_large),
                (size ? SizeText(*size) + ", " : std::string()) + "over the limit of " +
                    SizeText(maxBytes));
}

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

template <class Out>
std::optional<Out> ReadAll(const std::filesystem::path& path, std::uintmax_t maxBytes,
                           FileError* error) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer; the check below turns
    // away everything that is not a regular file.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        FailErrno(error, errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        FailErrno(error, errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        FailErrno(error, EISDIR);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(error, std::make_error_code(std::errc::invalid_argument), "not a regular file");
        return std::nullopt;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxBytes) {
        TooLarge(error, size, maxBytes);
        return std::nullopt;
    }

    // The size is a hint only: files under /proc say 0, and a file may grow while it is read.
    Out out;
    out.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            FailErrno(error, errno);
            return std::nullopt;
        }
        if (n == 0) break;
        if (static_cast<std::uintmax_t>(n) > maxBytes - out.size()) {
            TooLarge(error, std::nullopt, maxBytes);
            return std::nullopt;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

// 0 on success, else the errno value of the failed write.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes, flushes and closes an open file; 0 on success, else the errno value of the failure.
int WriteFlushClose(int fd, std::span<const std::uint8_t> bytes) {
    int failure = WriteAll(fd, bytes.data(), bytes.size());
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return failure;
}

bool SyncFolder(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                  std::uintmax_t maxBytes, FileError* error) {
    return ReadAll<std::vector<std::uint8_t>>(path, maxBytes, error);
}

std::optional<std::string> ReadText(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                    FileError* error) {
    return ReadAll<std::string>(path, maxBytes, error);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     FileError* error) {
    static std::atomic<unsigned> counter{0};
    if (path.empty() || !path.has_filename())
        return Fail(error, std::make_error_code(std::errc::invalid_argument), "not a file name");
    const std::filesystem::path dir = path.parent_path();

    // O_EXCL makes the name ours alone; the pid and counter make a clash unlikely to begin with.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = path;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return FailErrno(error, errno);
    }
    if (fd < 0) return FailErrno(error, EEXIST);

    int failure = WriteFlushClose(fd, bytes);
    if (failure == 0 && ::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        return FailErrno(error, failure);
    }
    // The new file is in place; a failed folder flush only weakens durability, not the content.
    SyncFolder(dir);
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, FileError* error) {
    return WriteFileAtomic(path, AsBytes(text), error);
}

bool WriteNewFile(const std::filesystem::path& path, std::string_view text, FileError* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FailErrno(error, errno);
    if (const int failure = WriteFlushClose(fd, AsBytes(text)); failure != 0) {
        ::unlink(path.c_str());
        return FailErrno(error, failure);
    }
    SyncFolder(path.parent_path());
    return true;
}

bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to,
               FileError* error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL) return FailErrno(error, errno);
        // A file system that cannot rename without replacing: a link cannot replace either.
        if (::link(from.c_str(), to.c_str()) != 0) return FailErrno(error, errno);
        if (::unlink(from.c_str()) != 0) {
            const int failure = errno;
            ::unlink(to.c_str());
            return FailErrno(error, failure);
        }
    }
    SyncFolder(to.parent_path());
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".tmp-";
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // The writer's process id follows the prefix; a live writer's file is left alone.
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (end == name.c_str() + prefix.size() || *end != '-' || pid <= 0) continue;
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

bool CreateDirectories(const std::filesystem::path& dir, FileError* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::error_code ignored;
    if (std::filesystem::is_directory(dir, ignored)) return true;
    // A file in the folder's place fails with "File exists", which says too little.
    if (!ec || ec == std::errc::file_exists) ec = std::make_error_code(std::errc::not_a_directory);
    return Fail(error, ec);
}

bool CanCreateFilesIn(const std::filesystem::path& dir, FileError* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        return Fail(error, ec ? ec : std::make_error_code(std::errc::not_a_directory));
    // The effective ids decide, as they do for the writes that follow.
    if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return FailErrno(error, errno);
    return true;
}

std::string SizeText(std::uintmax_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    const char* units[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(
        text, sizeof text,
        value == static_cast<double>(static_cast<std::uintmax_t>(value)) ? "%.0f %s" : "%.1f %s",
        value, units[unit]);
    return text;
}

}  // namespace Quarn::Engine::FileSystem
