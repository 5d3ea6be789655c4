/*
 * Moves record bytes between the serialiser and two stores, with the file as the gate: a save
 * reaches the preference store only once the file is written. SaveRecord feeds Set, while Get and
 * the header's LoadRecord both draw on Copies, whose order decides which copy wins. Nothing is
 * held between calls; paths are worked out anew each time.
 */
#include "save/StPlayerPrefs.h"

#include <system_error>

#include "engine/platform/Application.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "save/Base64.h"

namespace Quarn::Save {

namespace FS = Engine::FileSystem;

// Plain ASCII ranges, independent of the locale: "slot_1" passes, while "a/b" and "a.b" fail at
// the third-party character's place in the loop, so no separator or dot reaches FilePath.
bool StPlayerPrefs::IsValidKey(const std::string& key) {
    if (key.empty()) return false;
    for (const char c : key) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path StPlayerPrefs::FilePath(const std::string& key) {
    return std::filesystem::path(Engine::Application::PersistentDataPath()) / (key + ".dat");
}

bool StPlayerPrefs::Set(const std::string& key, std::span<const std::uint8_t> data) {
    if (!IsValidKey(key)) {
        Engine::Debug::LogError("StPlayerPrefs: not a record key: " + key);
        return false;
    }
    const std::filesystem::path path = FilePath(key);
    FS::FileError error;
    bool written = false;
    // A record of exactly the limit still passes. The cause is filled in by hand so that the
    // failure branch below serves this case too.
    if (data.size() > Engine::FileLimits::kRecordFile) {
        // A file over the limit would be refused when read back.
        error.cause = FS::SizeText(data.size()) + ", over the limit of " +
                      FS::SizeText(Engine::FileLimits::kRecordFile);
    } else {
        // The folder must exist before the write; if creating it fails, the write is skipped and
        // error keeps that cause.
        written = FS::CreateDirectories(path.parent_path(), &error) &&
                  FS::WriteFileAtomic(path, data, &error);
    }
    if (!written) {
        const std::string line =
            "StPlayerPrefs: cannot write " + path.string() + ": " + error.cause;
        Engine::Debug::LogError(line);
        Engine::Storage::NoteFailedSave(line);
        return false;
    }
    // Not flushed here: a caller that needs this copy on disk at once calls PlayerPrefs::Save
    // itself, as the reset does.
    Engine::PlayerPrefs::SetString(key, Base64::Encode(data));
    return true;
}

std::vector<StPlayerPrefs::StoredCopy> StPlayerPrefs::Copies(const std::string& key) {
    std::vector<StoredCopy> copies;
    if (!IsValidKey(key)) return copies;
    const std::filesystem::path path = FilePath(key);
    // A save cut short by the process dying leaves its temporary beside the file; loading
    // (once a record per start) is when those are cleared.
    FS::RemoveStaleTemporaries(path);
    FS::FileError error;
    if (auto bytes = FS::ReadFile(path, Engine::FileLimits::kRecordFile, &error)) {
        copies.push_back({Source::File, std::move(*bytes)});
    } else if (error.code != std::errc::no_such_file_or_directory &&
               error.code != std::errc::not_a_directory) {
        Engine::Debug::LogWarning("StPlayerPrefs: cannot read " + path.string() + ": " +
                                  error.cause);
    }
    if (Engine::PlayerPrefs::HasKey(key)) {
        if (auto bytes = Base64::Decode(Engine::PlayerPrefs::GetString(key))) {
            copies.push_back({Source::Preference, std::move(*bytes)});
        }
    }
    return copies;
}

std::optional<std::vector<std::uint8_t>> StPlayerPrefs::Get(const std::string& key) {
    // Takes the first copy without checking that it rebuilds; only LoadRecord goes on to the next.
    auto copies = Copies(key);
    if (copies.empty()) return std::nullopt;
    return std::move(copies.front().bytes);
}

void StPlayerPrefs::DeleteAll() {
    const std::filesystem::path dir = Engine::Application::PersistentDataPath();
    const std::filesystem::path prefs = Engine::Storage::PreferencesPath();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    bool keptPrefs = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // Compares the files themselves, not the spelling of their paths, so the preference file
        // is recognised however its path is written.
        if (std::filesystem::equivalent(entry.path(), prefs, ec)) {
            keptPrefs = true;
            continue;
        }
        std::filesystem::remove_all(entry.path(), ec);
        // One stubborn entry is logged and the loop moves on to the rest.
        if (ec) Engine::Debug::LogError("StPlayerPrefs: cannot remove " + entry.path().string());
    }
    // A plain remove deletes only an empty folder, so an entry that could not be removed keeps it
    // in place.
    if (!keptPrefs) std::filesystem::remove(dir, ec);
}

bool StPlayerPrefs::SaveRecord(const std::string& key,
                               const Serialization::Generic::ISerializable& record) {
    const auto bytes = Serialization::Generic::StSerializer::Serialize(record);
    if (!bytes) return false;
    return Set(key, *bytes);
}

}  // namespace Quarn::Save
