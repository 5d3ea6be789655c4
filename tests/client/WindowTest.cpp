// The window client as a real process under a virtual display: the test screen and the test
// drive drawn and compared with the reference pictures beside this file, and a machine without
// a display told to run headless. A picture that is missing or differs is written, with its
// difference, into "screenshots" beside the build's tarnwick for a person to look at.
#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <string>

#include "BuildPaths.h"
#include "client/Window.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"
#include "support/GlUnderSanitizer.h"
#include "support/ImageDiff.h"
#include "support/TempDir.h"

namespace Quarn::Client {
namespace {

using Engine::Testing::TempDir;
namespace fs = std::filesystem;

struct Result {
    int code;
    std::string err;
};

Result RunGame(const std::string& command, const TempDir& dir) {
    const std::string full = command + " 2>" + (dir / "err").string() + " >/dev/null";
    const int status = std::system(full.c_str());
    std::ifstream in(dir / "err");
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

bool HaveVirtualDisplay() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

std::string Game(const TempDir& dir) {
    return std::string(TARNWICK_BINARY) +
           " --content " TARNWICK_SOURCE_DIR "/content --seed 1 --data-dir '" +
           (dir / "data").string() + "'";
}

Engine::Texture2D ReadPicture(const fs::path& path) {
    Engine::Texture2D t(1, 1, false);
    const auto bytes = Engine::FileSystem::ReadFile(path);
    if (!bytes || !t.LoadImage(*bytes)) t.Resize(0, 0);
    return t;
}

// Draws `frames` frames of the level on the virtual clock, playing the script's lines when
// there are any, and compares the last with its reference picture, `name`.png (the level's name
// by default). A `level` that starts with "--" is the options that choose the start instead
// ("--mission 1"); such a run needs a name.
void ExpectScreenshot(const std::string& level, int frames, const std::string& script = {},
                      std::string name = {}) {
    if (name.empty()) name = level;
    const std::string start = level.starts_with("--") ? level : "--level " + level;
    if (Engine::Testing::kUnderLeakCheck) GTEST_SKIP() << Engine::Testing::kLeakCheckReason;
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is missing (scripts/deps.sh test)";
    TempDir dir;
    const fs::path shot = dir / "shot.png";
    std::string scripted;
    if (!script.empty()) {
        ASSERT_TRUE(Engine::FileSystem::WriteFileAtomic(dir / "script.txt", script));
        scripted = " --script '" + (dir / "script.txt").string() + "'";
    }
    const Result r =
        RunGame("xvfb-run -a " + Game(dir) + " " + start + " --frames " + std::to_string(frames) +
                    " --virtual-clock --size 1280x720 --vsync off --quality Good --screenshot '" +
                    shot.string() + "'" + scripted,
                dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const Engine::Texture2D actual = ReadPicture(shot);
    ASSERT_EQ(actual.width(), 1280);
    ASSERT_EQ(actual.height(), 720);

    const fs::path reference =
        fs::path(TARNWICK_SOURCE_DIR) / "tests/client/references" / (name + ".png");
    const fs::path keep = fs::path(TARNWICK_BINARY).parent_path() / "screenshots";
    const Testing::ImageDifference d = fs::exists(reference)
                                           ? Testing::CompareImages(ReadPicture(reference), actual)
                                           : Testing::ImageDifference{};
    if (d.Matches()) return;
    fs::create_directories(keep);
    fs::copy_file(shot, keep / (name + ".png"), fs::copy_options::overwrite_existing);
    if (d.sameSize) {
        const auto png = d.picture.EncodeToPNG();
        Engine::FileSystem::WriteFileAtomic(keep / (name + ".diff.png"), png);
    }
    ADD_FAILURE() << (fs::exists(reference) ? "the picture differs from " : "no reference ")
                  << reference.string() << " (" << d.changed << " pixels changed, mean difference "
                  << d.meanDifference << "): the new picture is " << (keep / (name + ".png"))
                  << "; copy it over the reference once it looks right";
}

TEST(WindowClient, DrawsTheTestScreenAsTheReferenceShowsIt) {
    ExpectScreenshot("TestScreen", 30);
}

TEST(WindowClient, DrawsTheTestDriveAsTheReferenceShowsIt) {
    ExpectScreenshot("TestDrive", 150);
}

// The car has braked just past the gate and the camera stands under its arch, in the pass
// gate's trigger, for most of a second: the picture is the road ahead as ever.
TEST(WindowClient, DrawsTheTestDriveFromInsideItsGateAsTheReferenceShowsIt) {
    ExpectScreenshot("TestDrive", 330, {}, "TestDriveInGate");
}

// The throttle dragged to its end turns the gauge's needle about its foot into the red.
TEST(WindowClient, DrawsTheTweenDemosNeedleTurnedAsTheReferenceShowsIt) {
    ExpectScreenshot("TweenDemo", 140, "at frame 80 drag Canvas/Throttle 400 210\n");
}

// Mission 1 two seconds in: the countdown, the seatbelt reminder, the gauges' needles turned,
// the buttons with their keys, the route's compass and distance, and the junction's lights and
// queued traffic ahead.
TEST(WindowClient, DrawsTheDrivingHudAsTheReferenceShowsIt) {
    ExpectScreenshot("--mission 1", 150, "at frame 1 axis Vertical 1\nat time 2 axis Vertical 0\n",
                     "DriveHud");
}

// Mission 1 stopped before its junction: the route's arrow over the car and the compass, the
// player's green light, and the cross street's traffic queued at its red.
TEST(WindowClient, DrawsTheJunctionsQueuedTrafficAsTheReferenceShowsIt) {
    ExpectScreenshot("--mission 1", 900,
                     "at frame 1 axis Vertical 0.4\nat time 1.4 axis Vertical -1\n"
                     "at time 1.4 axis Jump 1\nat time 3 axis Vertical 0\n",
                     "DriveJunction");
}

// Parked in mission 1's bay, the count-up over: the rows, the total, the score and the
// leave/again/next controls.
TEST(WindowClient, DrawsTheSuccessWindowAfterItsCountUpAsTheReferenceShowsIt) {
    ExpectScreenshot("--mission 1", 1300,
                     "at frame 1 axis Vertical 1\nat time 3 axis Vertical 0.15\n"
                     "at time 9.27 axis Vertical -1\nat time 9.27 axis Jump 1\n"
                     "at time 10.77 axis Vertical 0\n",
                     "DriveSuccess");
}

// Into the wall at the course's end: the failure window with the offer to drive on.
TEST(WindowClient, DrawsTheFailureWindowWithItsOfferAsTheReferenceShowsIt) {
    ExpectScreenshot("--mission 1", 620, "at frame 1 axis Vertical 1\n", "DriveFailure");
}

// Escape while driving: the pause window over the stopped drive.
TEST(WindowClient, DrawsThePauseWindowAsTheReferenceShowsIt) {
    ExpectScreenshot("--mission 1", 160,
                     "at frame 1 axis Vertical 1\nat frame 100 key down Escape\n"
                     "at frame 101 key up Escape\n",
                     "DrivePause");
}

TEST(WindowClient, TheBenchmarkDrivesTheTestDriveAndPrintsItsFigures) {
    if (Engine::Testing::kUnderLeakCheck) GTEST_SKIP() << Engine::Testing::kLeakCheckReason;
    if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is missing (scripts/deps.sh test)";
    TempDir dir;
    const fs::path out = dir / "out";
    const Result r =
        RunGame("{ xvfb-run -a " + Game(dir) + " --benchmark --frames 20 --size 320x180 >'" +
                    out.string() + "'; }",
                dir);
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(out);
    const std::string printed(std::istreambuf_iterator<char>(in), {});
    for (const char* line :
         {"benchmark: 20 frames, ", " frames a second\n", "benchmark: frame time 50% ", ", 99% ",
          ", max ", "benchmark: draw calls a frame "})
        EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;
    // The test drive's ground, road, walls, car and the rest, and their shadows.
    const std::size_t calls = printed.find("draw calls a frame ");
    ASSERT_NE(calls, std::string::npos);
    EXPECT_GT(std::atof(printed.c_str() + calls + 19), 10) << printed;
    // Without the window there is nothing to measure.
    EXPECT_EQ(RunGame(Game(dir) + " --benchmark --headless", dir).code, 2);
}

TEST(WindowClient, WithoutADisplayTheRunExitsTwoNamingHeadless) {
    TempDir dir;
    const Result r = RunGame(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Game(dir) + " --frames 1", dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("run with --headless to play without a window"), std::string::npos)
        << r.err;
}

TEST(WindowClient, TheKeyboardReachesEveryKeyOfTheInputOnce) {
    std::set<std::string> named;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (const char* name = KeyName(code)) {
            EXPECT_TRUE(Engine::Input::KeyIndex(name)) << name;
            EXPECT_TRUE(named.insert(name).second) << name << " comes from two keys";
        }
    }
    // Every key of the table up to the mouse's buttons, which are the keyboard's.
    std::set<std::string> keyboard;
    for (std::string_view key : Engine::Input::KeyNames()) {
        if (key == "Mouse0") break;
        keyboard.emplace(key);
    }
    EXPECT_EQ(named, keyboard);
    EXPECT_STREQ(KeyName(SDL_SCANCODE_W), "W");
    EXPECT_STREQ(KeyName(SDL_SCANCODE_0), "0");
    EXPECT_STREQ(KeyName(SDL_SCANCODE_UP), "UpArrow");
}

}  // namespace
}  // namespace Quarn::Client
