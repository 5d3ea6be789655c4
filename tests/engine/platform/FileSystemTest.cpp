/*
 * Exercises file reading and writing against a real temporary folder. Writes are all or nothing:
 * after each failure the tests look at the old content and also list the folder, since a leftover
 * temporary would show up there. Failures are real ones, brought about with pipes, size limits,
 * permissions and a dead process, and come back as a false or empty result with an optional error
 * holding a code and a cause in words.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/FileSystem.h"
#include "support/TempDir.h"

namespace Quarn::Engine {
namespace {

using Testing::TempDir;

// Bare names in whatever order the system gives them, so results are compared only where at most
// one entry is expected.
std::vector<std::filesystem::path> Entries(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename());
    return out;
}

TEST(FileSystem, WriteThenReadBackReplacesTheWholeFile) {
    TempDir dir;
    const auto path = dir / "record.dat";
    // Longer than what follows: writing over it in place without cutting it off would leave a tail
    // of x.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string(1000, 'x')));
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, bytes));
    EXPECT_EQ(FileSystem::ReadFile(path), bytes);
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(FileSystem::ReadText(path), std::string("\0\1\2\xff\0", 5));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string_view{}));
    // An empty file reads as an empty text, which is different from no result.
    EXPECT_EQ(FileSystem::ReadText(path), "");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::filesystem::path>{"record.dat"});
}

TEST(FileSystem, ReadingSomethingAbsentOrNotAFileGivesNothingAndSaysWhy) {
    TempDir dir;
    // Opening a pipe for reading waits for a writer, and none will come, so a reader that did not
    // check the file type first would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        std::errc code;
        const char* cause;
    };
    const Case cases[] = {
        {dir / "missing", std::errc::no_such_file_or_directory, "No such file or directory"},
        {dir.path(), std::errc::is_a_directory, "Is a directory"},
        // A named pipe is turned away at once, not waited on.
        {dir / "pipe", std::errc::invalid_argument, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileSystem::FileError error;
        EXPECT_FALSE(FileSystem::ReadFile(c.path, FileSystem::kNoLimit, &error));
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.cause, c.cause);
        EXPECT_FALSE(FileSystem::ReadText(c.path));
    }
}

TEST(FileSystem, AFileOverTheLimitIsRefusedUnread) {
    TempDir dir;
    const auto path = dir / "record.dat";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string(100, 'x')));
    // The limit itself is still allowed: 100 bytes pass at 100 and fail at 99.
    EXPECT_EQ(FileSystem::ReadText(path, 100), std::string(100, 'x'));
    FileSystem::FileError error;
    EXPECT_FALSE(FileSystem::ReadFile(path, 99, &error));
    EXPECT_EQ(error.code, std::errc::file_too_large);
    EXPECT_EQ(error.cause, "100 bytes, over the limit of 99 bytes");

    // Sparse, so the test costs no disk: refused from the size, without reading 512 MiB.
    std::filesystem::resize_file(path, std::uintmax_t{512} << 20);
    EXPECT_FALSE(FileSystem::ReadFile(path, std::uintmax_t{16} << 20, &error));
    EXPECT_EQ(error.cause, "512 MiB, over the limit of 16 MiB");

    // Files under /proc say they are empty: the limit holds for what is read.
    EXPECT_FALSE(FileSystem::ReadText("/proc/self/maps", 16, &error));
    // No size is named here, since reading stops at the limit and the full length is not known.
    EXPECT_EQ(error.cause, "over the limit of 16 bytes");
    EXPECT_FALSE(FileSystem::ReadText("/proc/self/maps", 1 << 20)->empty());
}

TEST(FileSystem, SizesInWords) {
    // Exact multiples have no decimals, others have one: 1536 / 1024 is 1.5, and a single byte
    // over 64 MiB already gives 64.0. The cast in the last row is needed because 3 << 40 does not
    // fit an int.
    const std::pair<std::uintmax_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KiB"},
        {1536, "1.5 KiB"},
        {16 << 20, "16 MiB"},
        {(64 << 20) + 1, "64.0 MiB"},
        {std::uintmax_t{3} << 40, "3 TiB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FileSystem::SizeText(bytes), text) << bytes;
}

TEST(FileSystem, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    TempDir dir;
    FileSystem::FileError error;
    EXPECT_FALSE(
        FileSystem::WriteFileAtomic(dir / "no/such/folder/file", std::string_view("x"), &error));
    EXPECT_EQ(error.cause, "No such file or directory");
    // Missing parents are an error and are not made on the way; CreateDirectories is there for
    // that.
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
    // Only the soft limit is lowered, so an ordinary process may raise it again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    FileSystem::FileError error;
    // The results are kept and checked after the limit is lifted, since a failure report written
    // to a file would run into it as well.
    const bool written = FileSystem::WriteFileAtomic(path, std::string(4096, 'n'), &error);
    const bool newWritten = FileSystem::WriteNewFile(dir / "copy", std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(error.cause, "File too large");
    EXPECT_FALSE(newWritten);
    EXPECT_EQ(FileSystem::ReadText(path), old);
    // Neither a temporary nor a half-written "copy" may remain.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::filesystem::path>{"prefs.json"});
}

TEST(FileSystem, FailedRenameOverAFolderRemovesTheTemporary) {
    TempDir dir;
    // A file cannot be renamed over a folder, so the write fails at its last step, when the
    // temporary already holds the data.
    std::filesystem::create_directories(dir / "taken" / "child");
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir / "taken", std::string_view("x")));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::filesystem::path>{"taken"});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "child"));
}

TEST(FileSystem, NewFilesAndMovesNeverReplaceAFile) {
    TempDir dir;
    ASSERT_TRUE(FileSystem::WriteNewFile(dir / "a", "first"));
    FileSystem::FileError error;
    EXPECT_FALSE(FileSystem::WriteNewFile(dir / "a", "second", &error));
    EXPECT_EQ(error.code, std::errc::file_exists);
    EXPECT_EQ(FileSystem::ReadText(dir / "a"), "first");

    ASSERT_TRUE(FileSystem::WriteNewFile(dir / "b", "other"));
    // A plain POSIX rename would replace "b" without a word; here both files must keep their
    // content.
    EXPECT_FALSE(FileSystem::MoveAside(dir / "a", dir / "b", &error));
    EXPECT_EQ(error.code, std::errc::file_exists);
    EXPECT_EQ(FileSystem::ReadText(dir / "a"), "first");
    EXPECT_EQ(FileSystem::ReadText(dir / "b"), "other");

    ASSERT_TRUE(FileSystem::MoveAside(dir / "a", dir / "c"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a"));
    EXPECT_EQ(FileSystem::ReadText(dir / "c"), "first");
}

TEST(FileSystem, CreateDirectoriesMakesParentsAndRefusesAFile) {
    TempDir dir;
    EXPECT_TRUE(FileSystem::CreateDirectories(dir / "a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(FileSystem::CanCreateFilesIn(dir / "a/b/c"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "file", std::string_view("x")));
    // A file at the path itself and a file in the place of a parent have to give the same cause.
    for (const auto& path : {dir / "file", dir / "file/below"}) {
        FileSystem::FileError error;
        EXPECT_FALSE(FileSystem::CreateDirectories(path, &error));
        EXPECT_EQ(error.cause, "Not a directory") << path;
        EXPECT_FALSE(FileSystem::CanCreateFilesIn(path, &error));
    }
}

TEST(FileSystem, AFolderWithoutWritePermissionTakesNoFiles) {
    TempDir dir;
    std::filesystem::create_directories(dir / "locked");
    // Read and execute allow listing and entering the folder, but not making entries in it.
    std::filesystem::permissions(
        dir / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Privileged processes (root) write anywhere, and the check rightly says so.
    if (::access((dir / "locked").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this process may write into folders without write permission";
    }
    FileSystem::FileError error;
    EXPECT_FALSE(FileSystem::CanCreateFilesIn(dir / "locked", &error));
    EXPECT_EQ(error.cause, "Permission denied");
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir / "locked/file", std::string_view("x"), &error));
    EXPECT_EQ(error.cause, "Permission denied");
}

TEST(FileSystemStale, TemporariesOfDeadWritersAreRemovedOthersStay) {
    TempDir dir;
    // A child that exits at once leaves a process id that no longer runs.
    pid_t dead = ::fork();
    // _exit skips the exit handlers and the flushing of buffers that the child inherited from the
    // test program.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The name is the target's name, ".tmp-", the writer's process id and a number. The wait above
    // matters too: an ended child that is not waited for still holds its id.
    const std::string deadName = "SvPlayer.dat.tmp-" + std::to_string(dead) + "-0";
    const std::string ownName = "SvPlayer.dat.tmp-" + std::to_string(::getpid()) + "-3";
    for (const std::string& name : {deadName, ownName, std::string("SvPlayer.dat.tmp-x-1"),
                                    std::string("SvMission.dat.tmp-" + std::to_string(dead) + "-0"),
                                    std::string("SvPlayer.dat")}) {
        std::ofstream(dir / name) << "x";
    }
    // Only the first name qualifies. The others belong to this live process, have no number for an
    // id, belong to another target, or are the real file; a count of 1 also covers the "x" name,
    // which is not looked up below.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir / "SvPlayer.dat"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / deadName));
    EXPECT_TRUE(std::filesystem::exists(dir / ownName));
    EXPECT_TRUE(std::filesystem::exists(dir / "SvPlayer.dat"));
    EXPECT_TRUE(
        std::filesystem::exists(dir / ("SvMission.dat.tmp-" + std::to_string(dead) + "-0")));
    // A missing folder simply has nothing to remove and is not a failure.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaries(dir / "missing/SvPlayer.dat"), 0);
}

}  // namespace
}  // namespace Quarn::Engine
