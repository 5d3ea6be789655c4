// The screenshots that F12 takes: a file of its own for each, never one written over, and a
// failure that names its real cause and path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "client/Screenshot.h"
#include "engine/platform/FileSystem.h"
#include "support/TempDir.h"

namespace Quarn::Client {
namespace {

using Engine::Testing::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::string Read(const fs::path& path) {
    const auto bytes = Engine::FileSystem::ReadText(path);
    return bytes ? *bytes : std::string("(missing)");
}

TEST(Screenshot, EachShotHasAFileOfItsOwnAndNoneIsWrittenOver) {
    TempDir dir;
    const fs::path folder = dir / "data/screenshots";
    const Clock::time_point second = Clock::from_time_t(1767225600);  // a whole second
    // A file that happens to have the first shot's name already.
    const std::string first = ScreenshotName(second + std::chrono::milliseconds(250));
    ASSERT_TRUE(fs::create_directories(folder));
    ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(folder / (first + ".png"), "older"));

    // Three presses within one second, the last two in the same millisecond.
    const Clock::time_point times[] = {second + std::chrono::milliseconds(250),
                                       second + std::chrono::milliseconds(600),
                                       second + std::chrono::milliseconds(600)};
    std::set<fs::path> written;
    for (int i = 0; i < 3; ++i) {
        std::string error;
        const auto path =
            SaveScreenshot(folder, Bytes("shot " + std::to_string(i)), times[i], &error);
        ASSERT_TRUE(path) << error;
        EXPECT_EQ(Read(*path), "shot " + std::to_string(i));
        written.insert(*path);
    }
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(Read(folder / (first + ".png")), "older");
    EXPECT_TRUE(written.count(folder / (first + "-2.png")));
    const std::string later = ScreenshotName(times[1]);
    EXPECT_TRUE(written.count(folder / (later + ".png")));
    EXPECT_TRUE(written.count(folder / (later + "-2.png")));
    // The name tells the milliseconds.
    EXPECT_EQ(later.size(), std::string("tarnwick-20260101-000000-600").size()) << later;
    EXPECT_EQ(later.substr(later.size() - 4), "-600");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);
}

TEST(Screenshot, AFolderThatCannotTakeItSaysWhyAndWhere) {
    TempDir dir;
    // A data folder inside a regular file: no process, root neither, can make it.
    ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(dir / "file", "x"));
    std::string error;
    EXPECT_FALSE(SaveScreenshot(dir / "file/data/screenshots", Bytes("png"), Clock::now(), &error));
    EXPECT_EQ(error, "cannot create the folder " + (dir / "file/data/screenshots").string() +
                         ": Not a directory");

    // A data folder without write permission, which the screenshots' folder is not in yet, and
    // one that the screenshots' folder is in.
    fs::create_directories(dir / "locked/screenshots");
    fs::create_directories(dir / "empty");
    for (const char* locked : {"locked/screenshots", "empty"})
        fs::permissions(dir / locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((dir / "empty").c_str(), W_OK) == 0)
        GTEST_SKIP() << "this process may write into folders without write permission";
    EXPECT_FALSE(SaveScreenshot(dir / "empty/screenshots", Bytes("png"), Clock::now(), &error));
    EXPECT_EQ(error, "cannot create the folder " + (dir / "empty/screenshots").string() +
                         ": Permission denied");
    const Clock::time_point now = Clock::now();
    EXPECT_FALSE(SaveScreenshot(dir / "locked/screenshots", Bytes("png"), now, &error));
    EXPECT_EQ(error, "cannot write the screenshot " +
                         (dir / "locked/screenshots" / (ScreenshotName(now) + ".png")).string() +
                         ": Permission denied");
    for (const char* locked : {"locked/screenshots", "empty"})
        fs::permissions(dir / locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace Quarn::Client
