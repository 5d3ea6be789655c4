/*
 * Checks that PlayerPrefs keeps values across saves and loads, and that it does not lose a
 * player's data when the file is damaged, too large or cannot be written. The fixture points
 * Storage at a fresh folder. Changes live in memory until Save writes prefs.json, and Reload drops
 * them so that the next access reads the file again. Because loading waits for that first access,
 * a LogCapture made after Reload still sees the load's warnings. Files that cannot be fully read
 * are kept beside the original under a "damaged" or "unreadable" name.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/FileLimits.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::LogCapture;
using Testing::TempDir;

// Gives a test its own folder and makes it the data dir, which also places the preference file
// there, so PrefsFile can name it without asking Storage.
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
    // JSON has no number for infinity or NaN, so these two need a form of their own in the file to
    // survive the trip.
    PlayerPrefs::SetFloat("odd", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("SvPlayer", "AAEAAAD/////AQAAAAAAAAA=");
    PlayerPrefs::SetString("unicode", "Fahrzeug \xc3\xa4 \"quoted\"\n");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Without this the getters would answer from memory and the file would go untested.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("xQuality"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Map3"), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("odd"), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so an equality check could not pass here.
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
    // An unsaved removal is dropped just like an unsaved value: "kept" returns from the file.
    PlayerPrefs::DeleteKey("kept");
    PlayerPrefs::Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("kept"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, KindsStaySeparateAndKeysAreCaseSensitive) {
    PlayerPrefs::SetInt("n", 5);
    // A key holds one kind at a time, and asking for another gives the caller's default, with no
    // conversion: the int 5 is not read as 5.0.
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
    // The replaced int must be gone from the file as well, or the key would come back under two
    // kinds.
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

// The files kept beside the preference file whose names start with prefs.json.<what>-.
std::vector<std::filesystem::path> SetAside(const TempDir& dir, const std::string& what) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        // Matches on the prefix because the rest of the name is not fixed. Directory order is
        // unspecified, so callers check that there is exactly one match before using it.
        if (e.path().filename().string().starts_with("prefs.json." + what + "-"))
            out.push_back(e.path());
    }
    return out;
}

TEST_F(PlayerPrefsTest, ADamagedFileKeepsEverythingReadableAndACopyOfItself) {
    struct Case {
        const char* text;
        const char* leftOut;  // in the warning; empty when nothing was left out
    };
    // Apart from the damage, the cases hold the same three good values: a = 1, b = 2 and s = "x".
    // The bad entries are a fraction, a string and an array where an int belongs, a number beyond
    // the 32-bit range (99999999999 against 2147483647), a misspelt infinity, a number among the
    // strings, and an unknown group.
    const Case cases[] = {
        {R"({"ints": {"a": 1, "bad": 2.5, "b": 2}, "strings": {"s": "x"}})", "\"bad\" in \"ints\""},
        {R"({"ints": {"a": 1, "bad": "one", "b": 2}, "strings": {"s": "x"}})", "\"bad\""},
        {R"({"ints": {"a": 1, "bad": 99999999999, "b": 2}, "strings": {"s": "x"}})", "\"bad\""},
        {R"({"ints": {"a": 1, "b": 2}, "floats": {"bad": "Infinityy"}, "strings": {"s": "x"}})",
         "\"bad\""},
        {R"({"ints": {"a": 1, "b": 2}, "strings": {"s": "x", "bad": 5}})", "\"bad\""},
        {R"({"ints": {"a": 1, "b": 2, "bad": [1]}, "strings": {"s": "x"}})", "\"bad\""},
        {R"({"ints": {"a": 1, "b": 2}, "extra": {"bad": 1}, "strings": {"s": "x"}})", "\"extra\""},
        // A hand edit's stray commas lose nothing, even before later groups.
        {"{\"ints\": {\"a\": 1, \"b\": 2,},\n \"strings\": {\"s\": \"x\",},}", ""},
        // Whatever follows the document is left out, the document is whole.
        {R"({"ints": {"a": 1, "b": 2}, "strings": {"s": "x"}} and more)", ""},
        // Cut short: everything before the cut is kept.
        {R"({"ints": {"a": 1, "b": 2}, "strings": {"s": "x", "cut": "AAEAAA)",
         "from the damage on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from an empty folder, so a copy kept by the previous case is not counted in this
        // one. This removes the folder itself, hence the call that makes it again.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsFile(), std::string_view(c.text)));
        PlayerPrefs::Reload();
        LogCapture log;
        // This first read is what loads the file, so the warnings checked below appear from here
        // on.
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
        EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
        if (*c.leftOut) {
            EXPECT_TRUE(log.Contains(LogType::Warning, c.leftOut));
        }
        // Damage that could be read around is a warning; errors are for when the data could not be
        // protected.
        EXPECT_EQ(log.Count(LogType::Error), 0);

        // The damaged original is kept whole, and stays in place until the next save.
        const auto copies = SetAside(dir, "damaged");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(FileSystem::ReadText(copies[0]), c.text);
        EXPECT_TRUE(log.Contains(LogType::Warning, copies[0].string()));
        EXPECT_EQ(FileSystem::ReadText(PrefsFile()), c.text);

        // The save writes what was read, though nothing changed since.
        ASSERT_TRUE(PlayerPrefs::Save());
        const auto doc = nlohmann::json::parse(*FileSystem::ReadText(PrefsFile()));
        EXPECT_EQ(doc["ints"], nlohmann::json({{"a", 1}, {"b", 2}}));
        // The exact comparison also shows that a string cut off half way is dropped, not stored
        // shortened.
        EXPECT_EQ(doc["strings"], nlohmann::json({{"s", "x"}}));
        EXPECT_EQ(FileSystem::ReadText(copies[0]), c.text);
    }
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadAtAllIsMovedAsideAndTheStoreStartsEmpty) {
    // None of these yields a single value: some are not a JSON object, one is cut before its first
    // value, and the last holds only a fraction where an int belongs.
    const char* unreadable[] = {
        "", "[1, 2]", "\"text\"", "not json", "{\"ints\": {\"a\"", "{\"ints\": {\"a\": 1.5}"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsFile(), std::string_view(text)));
        PlayerPrefs::Reload();
        LogCapture log;
        // Triggers the load. Unlike a damaged file, which is copied and left in place, this one is
        // moved, so prefs.json no longer exists afterwards.
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        const auto moved = SetAside(dir, "unreadable");
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(FileSystem::ReadText(moved[0]), text);
        EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
        EXPECT_TRUE(log.Contains(LogType::Warning, "moved it to " + moved[0].string()));

        PlayerPrefs::SetInt("b", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        // The new save must leave the file set aside as it was.
        EXPECT_EQ(FileSystem::ReadText(moved[0]), text);
    }
}

TEST_F(PlayerPrefsTest, AFileOverTheLimitIsMovedAsideUnread) {
    {
        // Sparse: the size is there, the disk space is not.
        std::ofstream(PrefsFile()) << "{}";
        // One byte over the limit is enough. The file still begins with a valid document, so it is
        // its size that gets it set aside as unreadable.
        std::filesystem::resize_file(PrefsFile(), FileLimits::kPreferenceFile + 1);
    }
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "over the limit of 64 MiB"));
    const auto moved = SetAside(dir, "unreadable");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(moved[0]), FileLimits::kPreferenceFile + 1);
}

// Runs f with writes beyond the first bytes of a file failing, as on a full disk.
template <class F>
void WithFileSizeLimit(std::size_t bytes, F&& f) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write past the limit fails with "File too large" instead of
    // ending the process.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, which is what lets an unprivileged
    // process raise it again afterwards.
    small.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    f();
    ::setrlimit(RLIMIT_FSIZE, &previous);
}

TEST_F(PlayerPrefsTest, ADamagedFileWhoseCopyCannotBeKeptIsNeverReplaced) {
    // The fraction makes the file damaged, and the 4096 x's make it too big to copy under the 1024
    // byte limit used below. It is written before the limit applies.
    const std::string damaged =
        R"({"ints": {"a": 1, "bad": 2.5}, "strings": {"s": ")" + std::string(4096, 'x') + "\"}}";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsFile(), damaged));
    LogCapture log;
    WithFileSizeLimit(1024, [&] {
        // Failing to keep a copy does not stop the readable values from being served.
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
        EXPECT_TRUE(log.Contains(LogType::Error, "File too large"));
        PlayerPrefs::SetInt("c", 3);
        // With no copy kept, prefs.json is the only place that still holds the damaged entry, so
        // Save has to refuse although there is a real change to write.
        EXPECT_FALSE(PlayerPrefs::Save());
    });
    EXPECT_TRUE(log.Contains(LogType::Error, "will not replace " + PrefsFile().string()));
    EXPECT_EQ(FileSystem::ReadText(PrefsFile()), damaged);
    // The failed copy must not leave a partial file under the "damaged" name either.
    EXPECT_TRUE(SetAside(dir, "damaged").empty());
    EXPECT_EQ(Storage::FailedSaves().count, 1);
}

TEST_F(PlayerPrefsTest, SaveWritesOnlyWhenTheStoreChanged) {
    // Written by hand: a save that rewrote it would change its layout.
    const std::string byHand = R"({"ints": {"a": 1}, "strings": {"s": "x"}})";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsFile(), byHand));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    // Setting the value already held, or deleting a key that is not there, does not count as a
    // change.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("s", "x");
    PlayerPrefs::DeleteKey("missing");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileSystem::ReadText(PrefsFile()), byHand);

    PlayerPrefs::SetInt("a", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string saved = *FileSystem::ReadText(PrefsFile());
    EXPECT_NE(saved, byHand);
    // Once saved, the store matches the file again.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsFile(), byHand));
    // The store now holds a = 2 while the file says 1 again. Save still leaves the file alone, so
    // it goes by changes made since the last save and not by comparing with the file's contents.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileSystem::ReadText(PrefsFile()), byHand);

    // An empty store with no file writes none.
    Storage::SetDataDir(dir / "fresh");
    // Emptying a store that is already empty is no change either.
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(dir / "fresh/prefs.json"));
}

TEST_F(PlayerPrefsTest, LoadingRemovesTheTemporariesOfKilledSaves) {
    pid_t dead = ::fork();
    // The child ends at once and is waited for, so its id belongs to no running process. _exit
    // skips the exit handlers and buffered output copied from the parent.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The name carries the id of the writing process: id 4242 would give prefs.json.tmp-4242-0. A
    // dead writer marks the file as left over.
    const auto stale = dir / ("prefs.json.tmp-" + std::to_string(dead) + "-0");
    std::ofstream(stale) << "{\"ints\": {}";
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(PlayerPrefsTest, MissingFileIsAnEmptyStoreAndSaveMakesItsFolder) {
    Storage::SetDataDir(dir / "nested/deeper");
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    // A missing file is the normal first start, so it must not log anything.
    EXPECT_TRUE(log.lines().empty());
    PlayerPrefs::SetString("x", "y");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "nested/deeper/prefs.json"));
}

TEST_F(PlayerPrefsTest, MovingTheDataDirReloadsFromTheNewPlace) {
    PlayerPrefs::SetInt("here", 1);
    // Saved first because moving the data dir drops what is in memory; only the file can bring
    // "here" back.
    ASSERT_TRUE(PlayerPrefs::Save());
    Storage::SetDataDir(dir / "other");
    EXPECT_FALSE(PlayerPrefs::HasKey("here"));
    Storage::SetDataDir(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("here"), 1);
}

TEST_F(PlayerPrefsTest, SaveThatCannotWriteIsAnErrorWithItsCause) {
    // The preference file's place is taken by a folder.
    std::filesystem::create_directories(PrefsFile() / "child");
    LogCapture log;
    // Setting a value loads the store first, so the read error is logged here, before any save is
    // tried.
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Is a directory"));
    // What could not be read must not be overwritten, so Save refuses and the folder with its
    // child stays.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerPrefs: will not replace"));
    EXPECT_TRUE(std::filesystem::is_directory(PrefsFile() / "child"));

    // A write that fails part way says why.
    std::filesystem::remove_all(PrefsFile());
    // Forgets the failed load. The next access finds no file and starts an empty store that may be
    // saved.
    PlayerPrefs::Reload();
    PlayerPrefs::SetString("big", std::string(4096, 'x'));
    // The 4096 character value cannot fit under the limit, so this save starts writing and then
    // fails.
    WithFileSizeLimit(1024, [&] { EXPECT_FALSE(PlayerPrefs::Save()); });
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerPrefs: could not save " + PrefsFile().string() +
                                                 ": File too large"));
    // One refused save and one that failed in writing make two, and the message kept is that of
    // the refusal, which came first.
    EXPECT_EQ(Storage::FailedSaves().count, 2);
    EXPECT_EQ(Storage::FailedSaves().first.rfind("PlayerPrefs: will not replace", 0), 0u);
}

}  // namespace
}  // namespace Quarn::Engine
