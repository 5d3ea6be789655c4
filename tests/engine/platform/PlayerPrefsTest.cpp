#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/FileSystem.h"
#include "support/LogCapture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::LogCapture;
using Testing::TempDir;

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override { Storage::SetDataDir(dir.path()); }
    std::filesystem::path PrefsFile() const { return dir / "prefs.json"; }
    TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndAFreshLoad) {
    PlayerPrefs::SetInt("xQuality", 2);
    PlayerPrefs::SetInt("Map3", -7);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("odd", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("SvPlayer", "AAEAAAD/////AQAAAAAAAAA=");
    PlayerPrefs::SetString("unicode", "Fahrzeug \xc3\xa4 \"quoted\"\n");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("xQuality"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Map3"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("odd"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetString("SvPlayer"), "AAEAAAD/////AQAAAAAAAAA=");
    EXPECT_EQ(PlayerPrefs::GetString("unicode"), "Fahrzeug \xc3\xa4 \"quoted\"\n");

    // The file is readable JSON grouped by kind.
    const auto doc = nlohmann::json::parse(*FileSystem::ReadText(PrefsFile()));
    EXPECT_EQ(doc["ints"]["xQuality"], 2);
    EXPECT_EQ(doc["strings"]["SvPlayer"], "AAEAAAD/////AQAAAAAAAAA=");
}

TEST_F(PlayerPrefsTest, UnsavedChangesDoNotReachTheFile) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("lost", 2);
    PlayerPrefs::DeleteKey("kept");
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, KindsStaySeparateAndKeysAreCaseSensitive) {
    PlayerPrefs::SetInt("n", 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("n", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("N"));
    EXPECT_EQ(PlayerPrefs::GetInt("N", 9), 9);

    PlayerPrefs::SetFloat("n", 2.5f);  // a new kind replaces the old value
    EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("n"), 2.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("n"), 2.5f);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsAWarningAndStaysUntilTheNextSave) {
    const char* corrupt[] = {
        "{\"ints\": {\"a\": 1",                  // cut short
        "[1, 2]",                                // not an object
        "{\"ints\": {\"a\": \"one\"}}",          // wrong kind
        "{\"ints\": {\"a\": 99999999999}}",      // out of range
        "{\"floats\": {\"a\": \"Infinityy\"}}",  // unknown special value
    };
    for (const char* text : corrupt) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsFile(), std::string_view(text)));
        PlayerPrefs::Reload();
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        PlayerPrefs::SetInt("b", 2);  // changes in memory do not touch the file
        EXPECT_EQ(FileSystem::ReadText(PrefsFile()), text);
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, MissingFileIsAnEmptyStoreAndSaveMakesItsFolder) {
    Storage::SetDataDir(dir / "nested/deeper");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_TRUE(log.lines().empty());
    PlayerPrefs::SetString("x", "y");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "nested/deeper/prefs.json"));
}

TEST_F(PlayerPrefsTest, MovingTheDataDirReloadsFromTheNewPlace) {
    PlayerPrefs::SetInt("here", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Storage::SetDataDir(dir / "other");
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    Storage::SetDataDir(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("here"), 1);
}

TEST_F(PlayerPrefsTest, SaveThatCannotWriteIsAnError) {
    // The preference file's place is taken by a folder.
    std::filesystem::create_directories(PrefsFile() / "child");
    PlayerPrefs::SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerPrefs"));
}

}  // namespace
}  // namespace Quarn::Engine
