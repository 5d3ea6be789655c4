#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/FileSystem.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::TempDir;

std::vector<std::filesystem::path> Entries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename());
    return out;
}

TEST(FileSystem, WriteThenReadBackReplacesTheWholeFile) {
    TempDir dir;
    const auto path = dir / "record.dat";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string(1000, 'x')));
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, bytes));
    EXPECT_EQ(FileSystem::ReadFile(path), bytes);
    EXPECT_EQ(FileSystem::ReadText(path), std::string("\0\1\2\xff\0", 5));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view{}));
    EXPECT_EQ(FileSystem::ReadText(path), "");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::filesystem::path>{"record.dat"});
}

TEST(FileSystem, ReadingSomethingAbsentOrNotAFileGivesNothing) {
    TempDir dir;
    EXPECT_FALSE(FileSystem::ReadFile(dir / "missing"));
    EXPECT_FALSE(FileSystem::ReadText(dir.path()));
}

TEST(FileSystem, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    TempDir dir;
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir / "no/such/folder/file", std::string_view("x")));
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST(FileSystem, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    TempDir dir;
    const auto path = dir / "prefs.json";
    const std::string old = "old and whole";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, old));

    // A file size limit makes the write fail part way through, as a full disk would.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = FileSystem::WriteFileAtomic(path, std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileSystem::ReadText(path), old);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::filesystem::path>{"prefs.json"});
}

TEST(FileSystem, FailedRenameOverAFolderRemovesTheTemporary) {
    TempDir dir;
    std::filesystem::create_directories(dir / "taken" / "child");
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir / "taken", std::string_view("x")));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::filesystem::path>{"taken"});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "child"));
}

TEST(FileSystem, CreateDirectoriesMakesParentsAndRefusesAFile) {
    TempDir dir;
    EXPECT_TRUE(FileSystem::CreateDirectories(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "file", std::string_view("x")));
    EXPECT_FALSE(FileSystem::CreateDirectories(dir / "file"));
}

TEST(FileSystemStale, TemporariesOfDeadWritersAreRemovedOthersStay) {
    TempDir dir;
    // A child that exits at once leaves a process id that no longer runs.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadName = "SvPlayer.dat.tmp-" + std::to_string(dead) + "-0";
    const std::string ownName = "SvPlayer.dat.tmp-" + std::to_string(::getpid()) + "-3";
    for (const std::string& name : {deadName, ownName, std::string("SvPlayer.dat.tmp-x-1"),
                                    std::string("SvMission.dat.tmp-" + std::to_string(dead) + "-0"),
                                    std::string("SvPlayer.dat")}) {
        std::ofstream(dir / name) << "x";
    }
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir / "SvPlayer.dat"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / deadName));
    EXPECT_TRUE(std::filesystem::exists(dir / ownName));
    EXPECT_TRUE(std::filesystem::exists(dir / "SvPlayer.dat"));
    EXPECT_TRUE(
        std::filesystem::exists(dir / ("SvMission.dat.tmp-" + std::to_string(dead) + "-0")));
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir / "missing/SvPlayer.dat"), 0);
}

}  // namespace
}  // namespace Quarn::Engine
