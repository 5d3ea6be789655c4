#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Storage.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::TempDir;

TEST(Storage, DefaultsFollowTheXdgFolders) {
    TempDir dir;
    ::unsetenv("TARNWICK_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    EXPECT_EQ(Storage::DataDir(), dir / "data/tarnwick");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/tarnwick"));
    EXPECT_EQ(Storage::PreferencesPath(), dir / "config/tarnwick/prefs.json");
    EXPECT_EQ(Application::PersistentDataPath(), (dir / "data/tarnwick").string());
}

TEST(Storage, WithoutXdgFoldersTheHomeFoldersServe) {
    TempDir dir;
    ::unsetenv("TARNWICK_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", dir.path().c_str(), 1);
    EXPECT_EQ(Storage::DataDir(), dir / ".local/share/tarnwick");
    EXPECT_EQ(Storage::PreferencesPath(), dir / ".config/tarnwick/prefs.json");
}

TEST(Storage, EnvironmentAndThenSetDataDirMoveBothPlaces) {
    TempDir dir;
    ::setenv("TARNWICK_DATA_DIR", (dir / "env").c_str(), 1);
    EXPECT_EQ(Storage::DataDir(), dir / "env");
    EXPECT_EQ(Storage::PreferencesPath(), dir / "env/prefs.json");

    const auto before = Storage::Generation();
    Storage::SetDataDir(dir / "cli");
    EXPECT_GT(Storage::Generation(), before);
    EXPECT_EQ(Storage::DataDir(), dir / "cli");
    EXPECT_EQ(Storage::PreferencesPath(), dir / "cli/prefs.json");
}

}  // namespace
}  // namespace Quarn::Engine
