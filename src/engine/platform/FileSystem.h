#pragma once
// Whole-file reads and atomic whole-file writes. Every write that replaces a file in the engine
// goes through WriteFileAtomic, so a crash or a full disk never leaves a half-written file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Engine::FileSystem {

// Nothing when the file is missing, unreadable or not a regular file.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path);
std::optional<std::string> ReadText(const std::filesystem::path& path);

// Writes a unique temporary file beside the target, flushes it to disk, renames it over the
// target and flushes the folder. On any failure the temporary is removed, the old file stays
// whole and the result is false. The folder must exist: it is not created here.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// Removes the temporaries that writers of this file left behind when their process died in
// the middle of a write. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectories(const std::filesystem::path& dir);

}  // namespace Quarn::Engine::FileSystem
