#pragma once
// Whole-file reads and atomic whole-file writes. Every write that replaces a file in the engine
// goes through WriteFileAtomic, so a crash or a full disk never leaves a half-written file.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Quarn::Engine::FileSystem {

// Why a file operation failed.
struct FileError {
    // The system's error: no_such_file_or_directory for a missing file, file_too_large for a
    // file over the size limit of the read.
    std::error_code code;
    // The same in words, for an error line: "Permission denied", "No space left on device",
    // "Read-only file system", "Not a directory", "512 MiB, over the limit of 16 MiB".
    std::string cause;
};

inline constexpr std::uintmax_t kNoLimit = std::numeric_limits<std::uintmax_t>::max();

// Nothing when the file is missing, unreadable, not a regular file or larger than maxBytes;
// the reason goes to *error. A file over the limit is refused from its size, unread.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                  std::uintmax_t maxBytes = kNoLimit,
                                                  FileError* error = nullptr);
std::optional<std::string> ReadText(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = kNoLimit, FileError* error = nullptr);

// Writes a unique temporary file beside the target, flushes it to disk, renames it over the
// target and flushes the folder. On any failure the temporary is removed, the old file stays
// whole, the result is false and the reason goes to *error. The folder must exist: it is not
// created here.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     FileError* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                     FileError* error = nullptr);

// Writes a file that must not exist yet (file_exists otherwise) and flushes it to disk; a
// failed write removes what it made.
bool WriteNewFile(const std::filesystem::path& path, std::string_view text,
                  FileError* error = nullptr);

// Renames a file to a name that must not exist yet (file_exists otherwise).
bool MoveAside(const std::filesystem::path& from, const std::filesystem::path& to,
               FileError* error = nullptr);

// Removes the temporaries that writers of this file left behind when their process died in
// the middle of a write. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectories(const std::filesystem::path& dir, FileError* error = nullptr);

// Whether this process may create files in the folder (false for a read-only file system, a
// folder without write permission, or something that is not a folder).
bool CanCreateFilesIn(const std::filesystem::path& dir, FileError* error = nullptr);

// A size in words: "512 bytes", "3.5 KiB", "16 MiB".
std::string SizeText(std::uintmax_t bytes);

}  // namespace Quarn::Engine::FileSystem
