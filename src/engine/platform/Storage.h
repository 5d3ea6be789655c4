#pragma once
// Where the game's files live.
//
// The names come from the application's identity (Application::SetIdentity): with the data
// folder name NAME, the persistent data folder is by default $XDG_DATA_HOME/NAME (or
// ~/.local/share/NAME) and the preference file is $XDG_CONFIG_HOME/NAME/prefs.json (or
// ~/.config/NAME/...). A data dir set by SetDataDir (the command line's --data-dir) or, failing
// that, by the identity's data-folder environment variable (read at first use) moves both: the
// data folder becomes that dir and the preference file becomes <dir>/prefs.json.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Quarn::Engine {

class Storage {
public:
    static void SetDataDir(const std::filesystem::path& dir);
    // Forgets a SetDataDir and the environment read, so the next use starts afresh.
    static void ResetToDefaults();

    // The persistent data folder, created on first request.
    static std::filesystem::path DataDir();
    // The preference file; its folder is created when the store is saved.
    static std::filesystem::path PreferencesPath();

    // Makes the data folder and the preference file's folder and checks that files can be
    // created in them. Nothing when both can take the saves, else the error line: which folder
    // and why ("Not a directory", "Permission denied", "Read-only file system").
    static std::optional<std::string> CheckFolders();

    // The saves that failed in this process: their savers note each error line here, so the
    // end of a run can tell that progress was not kept.
    struct SaveFailures {
        int count = 0;
        std::string first;  // the first failure's error line
    };
    static void NoteFailedSave(std::string errorLine);
    static SaveFailures FailedSaves();

    // Rises whenever the places change, so stores loaded from the old place can reload.
    static std::uint64_t Generation();
};

}  // namespace Quarn::Engine
