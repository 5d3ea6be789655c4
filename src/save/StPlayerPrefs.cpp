#include "save/StPlayerPrefs.h"

#include <algorithm>
#include <string_view>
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

namespace {

// A temporary that a write of `file` leaves beside it: "<file>.tmp-<pid>-<n>".
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    const std::string prefix = file + ".tmp-";
    if (!name.starts_with(prefix)) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dash != std::string_view::npos && digits(rest.substr(0, dash)) &&
           digits(rest.substr(dash + 1));
}

// Whether the file starts as a record stream does: its header record (kind 0), then the
// format's version 1.0 after the root and header ids.
bool StartsAsRecordStream(const std::filesystem::path& file) {
    FS::FileError error;
    const auto bytes = FS::ReadFile(file, Engine::FileLimits::kRecordFile, &error);
    if (!bytes || bytes->size() < 17 || (*bytes)[0] != 0) return false;
    const std::uint8_t version[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    return std::equal(version, version + 8, bytes->begin() + 9);
}

// Whether a file of the data folder is one of the records' own: "<key>.dat" for a record key,
// written by Set (so a stream, or a file whose key the preference store also holds), or a
// temporary of such a file or of the preference file.
bool IsRecordFile(const std::filesystem::directory_entry& entry,
                  const std::filesystem::path& prefs) {
    std::error_code ec;
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return false;
    const std::string name = entry.path().filename().string();
    if (IsTemporaryOf(name, prefs.filename().string()) &&
        entry.path().parent_path() == prefs.parent_path())
        return true;
    std::string file = name;
    if (const std::size_t tmp = name.find(".dat.tmp-"); tmp != std::string::npos) {
        file = name.substr(0, tmp + 4);
        if (!IsTemporaryOf(name, file)) return false;
    }
    if (!file.ends_with(".dat")) return false;
    const std::string key = file.substr(0, file.size() - 4);
    if (!StPlayerPrefs::IsValidKey(key)) return false;
    // A temporary is cut short anywhere, so its name and its key must do.
    if (file != name) return true;
    return Engine::PlayerPrefs::HasKey(key) || StartsAsRecordStream(entry.path());
}

}  // namespace

void StPlayerPrefs::DeleteAll() {
    const std::filesystem::path dir = Engine::Application::PersistentDataPath();
    const std::filesystem::path prefs = Engine::Storage::PreferencesPath();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    // The data folder may be one the player also keeps other files in: only the records' own
    // files go, the rest (the player's files and folders, screenshots) stays.
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (IsRecordFile(entry, prefs)) doomed.push_back(entry.path());
    }
    for (const std::filesystem::path& file : doomed) {
        if (!std::filesystem::remove(file, ec) && ec)
            Engine::Debug::LogError("StPlayerPrefs: cannot remove " + file.string() + ": " +
                                    ec.message());
    }
    // The folder itself stays: it may be the player's own, and the next save needs it.
}

bool StPlayerPrefs::SaveRecord(const std::string& key,
                               const Serialization::Generic::ISerializable& record) {
    const auto bytes = Serialization::Generic::StSerializer::Serialize(record);
    if (!bytes) return false;
    return Set(key, *bytes);
}

}  // namespace Quarn::Save
