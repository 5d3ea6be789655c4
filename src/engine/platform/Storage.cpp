/*
 * Keeps one process-wide record of where saves and preferences go, and answers queries with copies
 * taken under a mutex. The paths are worked out lazily: the first query fills them from the
 * application's identity and the environment, and later ones reuse them until an explicit folder
 * or a reset replaces them. So an identity set after that first query has no effect before a
 * reset. Failed saves are counted in the same record and outlive a change of folders.
 */
#include "engine/platform/Storage.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

namespace Quarn::Engine {
namespace {

// Every other member is read and written with the mutex held. Both paths are meaningful only while
// resolved is true.
struct Places {
    std::mutex mutex;
    bool resolved = false;
    std::filesystem::path dataDir;
    std::filesystem::path prefsPath;
    bool dataDirMade = false;
    std::uint64_t generation = 1;
    Storage::SaveFailures failedSaves;
};

Places& ThePlaces() {
    static Places places;
    return places;
}

// XDG folders must be absolute; a relative or empty value is ignored.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path p(value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

// With the variable unset and HOME=/home/u, the data base is /home/u/.local/share. Without a
// usable HOME it is a dotted folder under the working directory, and Resolve still appends the
// plain name to that.
std::filesystem::path XdgBase(const char* variable, const char* fallbackUnderHome,
                              const std::string& folderName) {
    if (auto p = AbsoluteEnv(variable)) return *p;
    if (auto home = AbsoluteEnv("HOME")) return *home / fallbackUnderHome;
    return std::filesystem::current_path() / ("." + folderName);
}

void UseDataDir(Places& p, const std::filesystem::path& dir) {
    p.dataDir = dir;
    p.prefsPath = dir / "prefs.json";
}

// The caller must already hold the mutex, which is not recursive, so locking here would deadlock.
void Resolve(Places& p) {
    if (p.resolved) return;
    const AppIdentity& identity = Application::Identity();
    p.resolved = true;
    // Unlike the XDG variables, a relative value is accepted here and pinned to the current
    // working directory, so a later change of directory does not move the saves.
    if (const char* dir = std::getenv(identity.dataDirVariable.c_str()); dir && *dir) {
        UseDataDir(p, std::filesystem::absolute(dir));
        return;
    }
    const std::string& name = identity.dataFolderName;
    p.dataDir = XdgBase("XDG_DATA_HOME", ".local/share", name) / name;
    p.prefsPath = XdgBase("XDG_CONFIG_HOME", ".config", name) / name / "prefs.json";
}

}  // namespace

void Storage::SetDataDir(const std::filesystem::path& dir) {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    p.resolved = true;
    std::error_code ec;
    // The error_code overload reports failure instead of throwing; the path is then kept as given.
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    UseDataDir(p, ec ? dir : absolute);
    // The new folder may not exist yet; a flag left over from the old one would stop DataDir from
    // creating it.
    p.dataDirMade = false;
    ++p.generation;
}

void Storage::ResetToDefaults() {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    // The old paths stay in place, but Resolve overwrites both before a query returns them.
    p.resolved = false;
    p.dataDirMade = false;
    ++p.generation;
}

std::filesystem::path Storage::DataDir() {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    Resolve(p);
    // A failed creation leaves the flag false, so the next call tries again. The path is returned
    // either way.
    if (!p.dataDirMade) p.dataDirMade = FileSystem::CreateDirectories(p.dataDir);
    return p.dataDir;
}

std::filesystem::path Storage::PreferencesPath() {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    Resolve(p);
    return p.prefsPath;
}

std::optional<std::string> Storage::CheckFolders() {
    // Both calls take the mutex themselves, so it must not be held here.
    const std::filesystem::path data = DataDir();
    const std::filesystem::path prefs = PreferencesPath().parent_path();
    for (const auto& [dir, what] :
         {std::pair{data, "data folder"}, std::pair{prefs, "preference folder"}}) {
        FileSystem::FileError error;
        // DataDir has already tried to create its folder but drops the cause; trying again
        // collects it for the error line.
        if (!FileSystem::CreateDirectories(dir, &error) ||
            !FileSystem::CanCreateFilesIn(dir, &error)) {
            return std::string("cannot save in the ") + what + " " + dir.string() + ": " +
                   error.cause;
        }
        // After SetDataDir the preference file sits directly in the data folder, so one probe
        // covers both.
        if (prefs == data) break;
    }
    return std::nullopt;
}

void Storage::NoteFailedSave(std::string errorLine) {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    if (p.failedSaves.count++ == 0) p.failedSaves.first = std::move(errorLine);
}

Storage::SaveFailures Storage::FailedSaves() {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    return p.failedSaves;
}

std::uint64_t Storage::Generation() {
    Places& p = ThePlaces();
    std::lock_guard lock(p.mutex);
    return p.generation;
}

}  // namespace Quarn::Engine
