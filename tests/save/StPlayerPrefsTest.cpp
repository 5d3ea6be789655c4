/*
 * Checks which of two stored copies of a record is used: a raw .dat file in the data folder, or
 * Base64 text under the same key in PlayerPrefs. Tests plant one or both copies, then read them in
 * two ways. StPlayerPrefs::Get hands back bytes without judging them, while SvPlayer::Load also
 * needs them to rebuild into a record and otherwise turns to the other copy. Cash amounts tell the
 * copies apart, and the captured log tells which route a load took. The later tests cover refused
 * writes, what DeleteAll may remove and which keys may become file names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/FileLimits.h"
#include "save/StPlayerPrefs.h"
#include "save/StSerializer.h"
#include "save/SvPlayer.h"
#include "support/SaveFixture.h"

namespace Quarn::Save {
namespace {

using Serialization::Generic::StSerializer;
using Testing::Bytes;

class StPlayerPrefsTest : public Testing::SaveTest {
protected:
    static Bytes PlayerWithCash(int cash) {
        SvPlayer p;
        p.cash = cash;
        return StSerializer::Serialize(p).value();
    }
    // A live record whose cash shows whether a load replaced it.
    static int CashAfterLoad() {
        SvPlayer live;
        // None of the records stored in these tests has -1 as its cash, so getting -1 back means
        // that no copy was applied.
        live.cash = -1;
        live.Load();
        return live.cash;
    }
};

TEST_F(StPlayerPrefsTest, SetWritesTheFileAndTheBase64Copy) {
    const Bytes data = PlayerWithCash(10);
    ASSERT_TRUE(StPlayerPrefs::Set("SvPlayer", data));
    EXPECT_EQ(ReadFile("SvPlayer"), data);
    // The two copies differ in form: the file holds the stream's bytes as they are, the preference
    // holds them as text.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("SvPlayer"), Base64::Encode(data));
    EXPECT_EQ(StPlayerPrefs::Get("SvPlayer"), data);
}

TEST_F(StPlayerPrefsTest, TheFileWinsOverTheCopyEvenWhenTheyDiffer) {
    WriteFile("SvPlayer", PlayerWithCash(10));
    WritePreference("SvPlayer", PlayerWithCash(20));
    EXPECT_EQ(StPlayerPrefs::Get("SvPlayer"), PlayerWithCash(10));
    EXPECT_EQ(CashAfterLoad(), 10);
    EXPECT_TRUE(Logged("LoadFile: SvPlayer"));
    // Two valid copies that disagree are not worth a warning; the file is simply taken.
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(StPlayerPrefsTest, WithoutAFileThePreferenceCopyIsDecodedAndUsed) {
    WritePreference("SvPlayer", PlayerWithCash(20));
    EXPECT_EQ(StPlayerPrefs::Get("SvPlayer"), PlayerWithCash(20));
    EXPECT_EQ(CashAfterLoad(), 20);
    EXPECT_TRUE(Logged("LoadPreference: SvPlayer"));
}

TEST_F(StPlayerPrefsTest, NoCopyOrNoUsableCopyKeepsTheLiveValues) {
    EXPECT_FALSE(StPlayerPrefs::Get("SvPlayer").has_value());
    EXPECT_EQ(CashAfterLoad(), -1);

    // The space and the exclamation mark are outside the Base64 alphabet, so the text decodes to
    // nothing and Get reports no value.
    Engine::PlayerPrefs::SetString("SvPlayer", "not base64!");
    EXPECT_FALSE(StPlayerPrefs::Get("SvPlayer").has_value());
    EXPECT_EQ(CashAfterLoad(), -1);

    // An empty file still counts as a file for Get, which returns a present but empty value. Load
    // finds no record in it and turns to the preference, which still holds the undecodable text,
    // so the live cash stays.
    WriteFile("SvPlayer", {});
    EXPECT_EQ(StPlayerPrefs::Get("SvPlayer"), Bytes{});
    EXPECT_EQ(CashAfterLoad(), -1);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(StPlayerPrefsTest, AFileThatDoesNotRebuildFallsBackToThePreferenceCopy) {
    WritePreference("SvPlayer", PlayerWithCash(20));
    Bytes damaged = PlayerWithCash(10);
    // Half a stream starts like a real record but ends early, unlike the three stray bytes tried
    // later in the loop.
    damaged.resize(damaged.size() / 2);
    for (const Bytes& file : {damaged, Bytes{}, Bytes{1, 2, 3}}) {
        WriteFile("SvPlayer", file);
        // Each round counts its own warnings, so those of the round before must go first.
        log.Clear();
        EXPECT_EQ(CashAfterLoad(), 20);
        EXPECT_TRUE(Logged("LoadPreference: SvPlayer"));
        // An empty file is passed over silently; only bytes that fail to rebuild earn a warning.
        EXPECT_EQ(Warnings(), file.empty() ? 0 : 1);
        if (!file.empty()) {
            EXPECT_TRUE(Warned("Fail Deserialize: SvPlayer, its file copy"));
        }
    }
    // Neither copy rebuilds: each is named.
    WritePreference("SvPlayer", Bytes{4, 5, 6});
    // The file still holds 1, 2, 3 from the last round, so this load fails on both copies and
    // gives two warnings.
    log.Clear();
    EXPECT_EQ(CashAfterLoad(), -1);
    EXPECT_EQ(Warnings(), 2);
    EXPECT_TRUE(Warned("Fail Deserialize: SvPlayer, its preference copy"));
}

TEST_F(StPlayerPrefsTest, ARecordFileOverTheLimitIsRefusedUnreadAndTheCopyServes) {
    WritePreference("SvPlayer", PlayerWithCash(20));
    {
        // Sparse: the size is there, the disk space is not.
        std::ofstream(FileOf("SvPlayer")) << "x";
        // The stream above is a temporary that closes at the end of its statement, so its byte is
        // written before the file is stretched.
        std::filesystem::resize_file(FileOf("SvPlayer"), std::uintmax_t{512} << 20);
    }
    EXPECT_EQ(CashAfterLoad(), 20);
    EXPECT_TRUE(Logged("LoadPreference: SvPlayer"));
    EXPECT_TRUE(Warned("StPlayerPrefs: cannot read " + FileOf("SvPlayer").string() +
                       ": 512 MiB, over the limit of 16 MiB"));
}

TEST_F(StPlayerPrefsTest, AWriteThatFailsSaysWhyAndIsCounted) {
    // A file stands where the data folder should be.
    std::ofstream(dir / "file") << "x";
    Engine::Storage::SetDataDir(dir / "file");
    EXPECT_FALSE(StPlayerPrefs::Set("SvPlayer", PlayerWithCash(1)));
    EXPECT_TRUE(log.Has(Engine::LogType::Error, "StPlayerPrefs: cannot write " +
                                                    (dir / "file/SvPlayer.dat").string() +
                                                    ": Not a directory"));
    // A failed file write must not leave a preference copy behind, or Set would report failure and
    // still have saved something.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("SvPlayer"));

    // A record too large to be read back is not written.
    Engine::Storage::SetDataDir(dir.path());
    // One byte past the limit is the smallest size that has to be refused.
    EXPECT_FALSE(StPlayerPrefs::Set("SvPlayer", Bytes(Engine::FileLimits::kRecordFile + 1)));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "over the limit of 16 MiB"));
    EXPECT_FALSE(std::filesystem::exists(FileOf("SvPlayer")));
    // Both refusals are counted, the unwritable folder and the oversized record; changing the data
    // folder in between does not restart the count.
    EXPECT_EQ(Engine::Storage::FailedSaves().count, 2);
}

// The data folder may be one the player keeps other things in (--data-dir ~/Documents).
TEST_F(StPlayerPrefsTest, DeleteAllRemovesOnlyTheRecordsOwnFilesAndSetMakesTheFolderAgain) {
    namespace fs = std::filesystem;
    const fs::path data = dir / "data";
    Engine::Storage::SetDataDir(data);
    ASSERT_TRUE(StPlayerPrefs::Set("SvPlayer", PlayerWithCash(1)));
    // This file is empty, so only its key in the preference store marks it as a record.
    ASSERT_TRUE(StPlayerPrefs::Set("SvAssetBody_3", Bytes{}));  // the preference store knows it
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    // This writes the size as decimal digits, so the name fits a record but neither content nor
    // key backs it up, and the file must stay.
    std::ofstream(data / "SvMission.dat") << PlayerWithCash(2).size();  // no stream, no key
    // The opposite case: a real stream written past Set, so no key knows it, yet its content is
    // enough for removal.
    ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(data / "SvProfile.dat", PlayerWithCash(3)));
    for (const char* temporary : {"SvPlayer.dat.tmp-99999999-0", "prefs.json.tmp-99999999-4"})
        std::ofstream(data / temporary) << "cut short";
    // Near misses: a plain .dat name without stream or key, an extra ending, a space in the name,
    // and temporary names whose ending lacks the two numbers.
    const char* kept[] = {"photo.jpg",   "notes.txt",          "budget.dat",     "SvPlayer.dat.bak",
                          "my file.dat", "SvPlayer.dat.tmp-x", "prefs.json.tmp-"};
    for (const char* name : kept) std::ofstream(data / name) << "the player's";
    fs::create_directories(data / "Holiday");
    std::ofstream(data / "Holiday/SvPlayer.dat") << "the player's";
    fs::create_directories(data / "screenshots");
    std::ofstream(data / "screenshots/tarnwick-1.png") << "a picture";
    // A link named like a record leads to a file of the player's.
    std::ofstream(dir / "elsewhere.dat") << "the player's";
    fs::create_symlink(dir / "elsewhere.dat", data / "SvSettings.dat");

    StPlayerPrefs::DeleteAll();
    for (const char* gone : {"SvPlayer.dat", "SvAssetBody_3.dat", "SvProfile.dat",
                             "SvPlayer.dat.tmp-99999999-0", "prefs.json.tmp-99999999-4"})
        EXPECT_FALSE(fs::exists(data / gone)) << gone;
    // A kept file that went missing reads as an empty text here and fails the comparison under its
    // own name.
    for (const char* name : kept)
        EXPECT_EQ(Engine::FileSystem::ReadText(data / name).value_or(""), "the player's") << name;
    EXPECT_TRUE(fs::exists(data / "SvMission.dat"));
    EXPECT_TRUE(fs::exists(data / "Holiday/SvPlayer.dat"));
    EXPECT_TRUE(fs::exists(data / "screenshots/tarnwick-1.png"));
    EXPECT_TRUE(fs::is_symlink(data / "SvSettings.dat"));
    EXPECT_EQ(Engine::FileSystem::ReadText(dir / "elsewhere.dat").value_or(""), "the player's");
    // The preference store is cleared by its own owner, not here.
    EXPECT_TRUE(fs::exists(Engine::Storage::PreferencesPath()));
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey("SvPlayer"));

    // A folder with nothing of the records left still stays, and Set makes a missing one.
    fs::remove_all(data);
    // The folder is gone at this point, so DeleteAll must cope with having nothing to list.
    StPlayerPrefs::DeleteAll();
    ASSERT_TRUE(StPlayerPrefs::Set("SvPlayer", PlayerWithCash(2)));
    EXPECT_EQ(Engine::FileSystem::ReadFile(data / "SvPlayer.dat"), PlayerWithCash(2));
}

TEST_F(StPlayerPrefsTest, OnlyRecordKeysNameFiles) {
    // Such keys are refused outright, not cleaned up into a usable name.
    for (const char* key : {"", "../SvPlayer", "a/b", "SvPlayer.dat", "x y"}) {
        EXPECT_FALSE(StPlayerPrefs::Set(key, Bytes{1})) << key;
        EXPECT_FALSE(StPlayerPrefs::Get(key).has_value()) << key;
    }
    // Joined to the data folder, "../SvPlayer" would have landed here, one level above it.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "SvPlayer.dat"));
    // Letters, digits and an underscore pass. The single byte is no record, which shows that Set
    // does not check what it stores.
    EXPECT_TRUE(StPlayerPrefs::Set("SvAssetBody_12", Bytes{1}));
    EXPECT_TRUE(std::filesystem::exists(dir / "SvAssetBody_12.dat"));
}

}  // namespace
}  // namespace Quarn::Save
