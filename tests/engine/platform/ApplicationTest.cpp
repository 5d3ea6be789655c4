/*
 * Checks the process-wide application identity and the focus and pause state. The identity feeds
 * other parts: the storage folders, the variable that overrides the data folder and the key of the
 * device id all follow from it. As it is shared by the whole test program, the test that replaces
 * it puts the old one back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Storage.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

// The test program holds the game's identity, as the executable does.
TEST(Application, InformationComesFromTheIdentity) {
    EXPECT_EQ(Application::Identifier(), "com.quarn.tarnwick");
    EXPECT_EQ(Application::ProductName(), "Tarnwick");
    EXPECT_EQ(Application::CompanyName(), "Quarn");
    EXPECT_EQ(Application::Identity().dataFolderName, "tarnwick");
    EXPECT_EQ(Application::Identity().dataDirVariable, "TARNWICK_DATA_DIR");
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_FALSE(Application::Version().empty());
}

TEST(Application, AnotherIdentityMovesTheDataFolderAndItsVariableAndKeysTheDeviceId) {
    Testing::TempDir dir;
    // A copy, because SetIdentity replaces the current one and this value is needed to put it
    // back.
    const AppIdentity game = Application::Identity();
    const std::string gameDevice = Device::IdFromMachineId("machine");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("TARNWICK_DATA_DIR", (dir / "game").c_str(), 1);
    ::unsetenv("OTHER_DATA");
    EXPECT_EQ(Storage::DataDir(), dir / "game");

    Application::SetIdentity(
        {"org.example.other", "2.0", "Other", "Example", "other", "OTHER_DATA"});
    EXPECT_EQ(Application::ProductName(), "Other");
    EXPECT_EQ(Application::Version(), "2.0");
    // With its own variable unset, the folder falls back to the XDG base plus the identity's
    // folder name.
    EXPECT_EQ(Storage::DataDir(), dir / "data/other");
    EXPECT_EQ(Storage::PreferencesPath(), dir / "config/other/prefs.json");
    ::setenv("OTHER_DATA", (dir / "moved").c_str(), 1);
    // A new identity moved the folder on its own; after a change to the environment alone, the
    // test asks for the defaults to be worked out again.
    Storage::ResetToDefaults();
    EXPECT_EQ(Storage::DataDir(), dir / "moved");
    EXPECT_NE(Device::IdFromMachineId("machine"), gameDevice);

    Application::SetIdentity(game);
    EXPECT_EQ(Storage::DataDir(), dir / "game");
    EXPECT_EQ(Device::IdFromMachineId("machine"), gameDevice);
}

TEST(Application, AnIdentityThatCannotPlaceFilesIsRefused) {
    const AppIdentity game = Application::Identity();
    // The name has to be a single plain path part. An empty name or a dot would mean the base
    // folder itself, and ".." or a slash would lead elsewhere.
    for (const char* folder : {"", ".", "..", "a/b", "../up"}) {
        AppIdentity bad = game;
        bad.dataFolderName = folder;
        EXPECT_THROW(Application::SetIdentity(bad), std::invalid_argument) << folder;
    }
    AppIdentity noId = game;
    noId.identifier.clear();
    EXPECT_THROW(Application::SetIdentity(noId), std::invalid_argument);
    AppIdentity noVariable = game;
    noVariable.dataDirVariable.clear();
    EXPECT_THROW(Application::SetIdentity(noVariable), std::invalid_argument);
    // A refused identity leaves the current one in force.
    EXPECT_EQ(Application::Identity().dataFolderName, "tarnwick");
}

TEST(Application, InjectedFocusAndPauseAreRecordedAndRaised) {
    std::vector<bool> focus, pause;
    // Only its address matters: it is the key under which handlers are added and removed.
    int owner = 0;
    Application::onFocusChanged.Add(&owner, [&](bool v) { focus.push_back(v); });
    Application::onPauseChanged.Add(&owner, [&](bool v) { pause.push_back(v); });
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsPaused());

    Application::InjectFocus(false);
    Application::InjectPause(true);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    Application::InjectPause(true);
    Application::InjectFocus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    // The second pause repeats the current state and is still raised, so handlers must cope with
    // repeats.
    EXPECT_EQ(pause, (std::vector<bool>{true, true}));

    Application::onFocusChanged.Remove(&owner);
    Application::InjectFocus(false);
    EXPECT_EQ(focus.size(), 2u);
}

}  // namespace
}  // namespace Quarn::Engine
