#pragma once
// An advisory lock on a folder, held by this process until the lock is destroyed: an exclusive
// flock on a lock file in the folder. Two copies of the game that use one data folder would
// otherwise overwrite each other's saves without a word. The lock file stays in the folder
// after the run (removing it would let a third copy lock a file of its own while the second
// still holds the old one); the system lets go of the lock when the process ends, however it
// ends.
#include <filesystem>
#include <optional>
#include <string>

namespace Quarn::Engine {

class FolderLock {
public:
    enum class Outcome {
        Held,   // this process holds the lock
        InUse,  // another process holds it
        Failed  // the lock file cannot be made or locked (the cause says why)
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string cause;  // for Failed: "Permission denied", "No locks available", ...
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on <folder>/<fileName> without waiting; the folder must exist.
    Result TryLock(const std::filesystem::path& folder, const std::string& fileName);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace Quarn::Engine
