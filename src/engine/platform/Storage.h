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

    // Rises whenever the places change, so stores loaded from the old place can reload.
    static std::uint64_t Generation();
};

}  // namespace Quarn::Engine
