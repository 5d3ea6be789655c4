/*
 * Checks where Storage places the data folder and the preference file, and how it reports folders
 * that cannot take saves. The place comes from SetDataDir, then TARNWICK_DATA_DIR, then the XDG
 * variables, then HOME. The tests steer this through environment variables and SetDataDir, both of
 * which are state of the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
    // Asking for the data folder also creates it.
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
    // A chosen data dir holds the preference file directly, with no separate config folder.
    EXPECT_EQ(Storage::PreferencesPath(), dir / "env/prefs.json");

    // The number must grow with a move, so code that remembers an older one can tell that the
    // place has changed.
    const auto before = Storage::Generation();
    Storage::SetDataDir(dir / "cli");
    EXPECT_GT(Storage::Generation(), before);
    EXPECT_EQ(Storage::DataDir(), dir / "cli");
    EXPECT_EQ(Storage::PreferencesPath(), dir / "cli/prefs.json");
}

TEST(Storage, TheFolderCheckSaysWhichFolderCannotTakeSavesAndWhy) {
    TempDir dir;
    std::ofstream(dir / "file") << "x";
    Storage::SetDataDir(dir / "data");
    EXPECT_EQ(Storage::CheckFolders(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));

    // A plain file stands where a folder is needed, once as the folder itself and once as its
    // parent. Both give the same cause.
    for (const auto& place : {dir / "file", dir / "file/below"}) {
        Storage::SetDataDir(place);
        EXPECT_EQ(Storage::CheckFolders(),
                  "cannot save in the data folder " + place.string() + ": Not a directory");
    }

    // Without a data dir, the preference file has a folder of its own.
    ::unsetenv("TARNWICK_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "file").c_str(), 1);
    // Drops the place set by SetDataDir so that the variables above count. The data folder is
    // usable here, so the message has to name the preference folder.
    Storage::ResetToDefaults();
    EXPECT_EQ(Storage::CheckFolders(), "cannot save in the preference folder " +
                                           (dir / "file/tarnwick").string() + ": Not a directory");
}

TEST(Storage, FailedSavesAreCountedAndTheFirstIsKept) {
    EXPECT_EQ(Storage::FailedSaves().count, 0);
    Storage::NoteFailedSave("first");
    Storage::NoteFailedSave("second");
    EXPECT_EQ(Storage::FailedSaves().count, 2);
    EXPECT_EQ(Storage::FailedSaves().first, "first");
}

}  // namespace
}  // namespace Quarn::Engine
