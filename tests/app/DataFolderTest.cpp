// The data folder and the preference file as the tarnwick executable meets them, run as a real
// process: folders that cannot take the saves, and damaged preference files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using Engine::Testing::TempDir;
namespace fs = std::filesystem;

using Testing::Slurp;
using Result = Testing::RunResult;

// One headless frame of a level that writes nothing itself, with the given data folder;
// shellSetup runs first in the same shell.
Result RunOneFrame(const fs::path& dataDir, const std::string& shellSetup = "") {
    return Testing::RunShell(
        shellSetup + "exec " + std::string(TARNWICK_BINARY) +
        " --headless --level PauseDemo --frames 1 --content " TARNWICK_SOURCE_DIR
        "/content --data-dir '" +
        dataDir.string() + "'");
}

// The files beside prefs.json whose names start with "prefs.json.<what>-".
std::vector<fs::path> SetAside(const fs::path& dir, const std::string& what) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().starts_with("prefs.json." + what + "-"))
            out.push_back(e.path());
    }
    return out;
}

TEST(DataFolder, AFolderThatCannotTakeSavesIsNamedAtStartAndTheRunExitsThree) {
    TempDir dir;
    std::ofstream(dir / "file") << "x";
    for (const fs::path& place : {dir / "file", dir / "file/below"}) {
        SCOPED_TRACE(place);
        const Result r = RunOneFrame(place);
        EXPECT_EQ(r.code, 3);
        EXPECT_EQ(r.err.find("tarnwick: cannot save in the data folder " + place.string() +
                             ": Not a directory\n"),
                  0u)
            << r.err;
        // The game itself still runs.
        EXPECT_NE(r.out.find("Interval: frame 1,"), std::string::npos) << r.out;
        EXPECT_EQ(Slurp(dir / "file"), "x");
    }
}

TEST(DataFolder, AReadOnlyFolderIsNamedAtStartAndTheRunExitsThree) {
    TempDir dir;
    fs::create_directories(dir / "data");
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((dir / "data").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this process may write into folders without write permission (root)";
    }
    const Result r = RunOneFrame(dir / "data");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("cannot save in the data folder " + (dir / "data").string() +
                         ": Permission denied"),
              std::string::npos)
        << r.err;
}

TEST(DataFolder, ADamagedPreferenceFileLosesNothingThatCanBeRead) {
    // Each keeps "a": 1, "b": 2 and the Base64 record copy "SvPlayer" readable.
    const std::string copy = "AAEAAAD/////AQAAAAAAAAAMAgAAAA==";
    const std::string damaged[] = {
        R"({"ints": {"a": 1, "bad": 2.5, "b": 2}, "strings": {"SvPlayer": ")" + copy + "\"}}",
        "{\"ints\": {\"a\": 1, \"b\": 2,},\n \"strings\": {\"SvPlayer\": \"" + copy + "\",},}",
        R"({"ints": {"a": 1, "b": 2}, "strings": {"SvPlayer": ")" + copy + R"(", "SvMissi)",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        TempDir data;
        std::ofstream(data / "prefs.json", std::ios::binary) << text;

        const Result first = RunOneFrame(data.path());
        ASSERT_EQ(first.code, 0) << first.err;
        EXPECT_NE(first.out.find("Warning: PlayerPrefs: read 3 entries of the damaged preference "
                                 "file " +
                                 (data / "prefs.json").string()),
                  std::string::npos)
            << first.out;
        const auto copies = SetAside(data.path(), "damaged");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Slurp(copies[0]), text);
        EXPECT_NE(first.out.find("a copy of it is kept as " + copies[0].string()),
                  std::string::npos)
            << first.out;

        // The exit wrote what could be read.
        const auto doc = nlohmann::json::parse(Slurp(data / "prefs.json"));
        EXPECT_EQ(doc["ints"], nlohmann::json({{"a", 1}, {"b", 2}}));
        EXPECT_EQ(doc["strings"]["SvPlayer"], copy);

        // The next run reads it clean and, with nothing changed, leaves it as it is.
        const std::string clean = Slurp(data / "prefs.json");
        const Result second = RunOneFrame(data.path());
        EXPECT_EQ(second.code, 0);
        EXPECT_EQ(second.out.find("PlayerPrefs"), std::string::npos) << second.out;
        EXPECT_EQ(Slurp(data / "prefs.json"), clean);
        EXPECT_EQ(SetAside(data.path(), "damaged"), copies);
    }
}

TEST(DataFolder, APreferenceFileThatCannotBeReadIsMovedAsideWhole) {
    TempDir data;
    const std::string text = "\x89PNG garbage, not a preference file";
    std::ofstream(data / "prefs.json", std::ios::binary) << text;
    const Result r = RunOneFrame(data.path());
    EXPECT_EQ(r.code, 0) << r.err;
    const auto moved = SetAside(data.path(), "unreadable");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(Slurp(moved[0]), text);
    EXPECT_NE(r.out.find("moved it to " + moved[0].string()), std::string::npos) << r.out;
    // Nothing was set in the run, so no empty store took the file's place.
    EXPECT_FALSE(fs::exists(data / "prefs.json"));
}

TEST(DataFolder, ADamagedFileWithNoRoomForItsCopyIsNotReplacedAndTheRunExitsThree) {
    TempDir data;
    const std::string text = R"({"ints": {"a": 1, "bad": 2.5}, "strings": {"SvPlayer": ")" +
                             std::string(16384, 'A') + "\"}}";
    std::ofstream(data / "prefs.json", std::ios::binary) << text;
    // Files may not grow beyond 8 KiB, as on a nearly full disk; the signal that would end the
    // process at the limit is ignored, so the write fails instead.
    const Result r = RunOneFrame(data.path(), "trap '' XFSZ; ulimit -f 16; ");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("save failed, progress is not kept: PlayerPrefs: will not replace " +
                         (data / "prefs.json").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(data / "prefs.json"), text);
    EXPECT_TRUE(SetAside(data.path(), "damaged").empty());
}

// Whether some process holds a flock on the file, as the system's table of locks shows it.
bool FlockHeld(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(info.st_ino) + " ";
    for (std::string line; std::getline(locks, line);) {
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos)
            return true;
    }
    return false;
}

// Two real copies of the game on one data folder: the first holds it for its run.
TEST(DataFolder, ASecondCopyOnTheSameFolderIsToldItIsInUseAndExitsThree) {
    TempDir data;
    const std::string binary = TARNWICK_BINARY;
    const std::string content = TARNWICK_SOURCE_DIR "/content";
    const std::string dir = data.path().string();
    const std::string out = (data / "first.out").string();
    std::vector<std::string> args = {binary, "--headless", "--frames", "100000000",  "--seed",
                                     "1",    "--content",  content,    "--data-dir", dir};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    ASSERT_EQ(::posix_spawn(&first, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const fs::path lock = data / "tarnwick.lock";
    for (int i = 0; i < 1000 && !FlockHeld(lock); ++i) ::usleep(10'000);
    EXPECT_TRUE(FlockHeld(lock)) << "the first copy holds the folder";

    const Result second = RunOneFrame(data.path());
    EXPECT_EQ(second.code, 3);
    EXPECT_EQ(second.err, "tarnwick: the data folder " + dir +
                              " is in use by another copy of the game; close that one, or give "
                              "this one another folder with --data-dir\n");
    EXPECT_EQ(second.out.find("Interval"), std::string::npos) << "no second game ran";

    ::kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Once the first has ended, the folder is free again.
    const Result third = RunOneFrame(data.path());
    EXPECT_EQ(third.code, 0) << third.err;
}

}  // namespace
}  // namespace Quarn::App
