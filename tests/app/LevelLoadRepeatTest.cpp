// A headless run that changes level several times repeats exactly, however busy the machine is:
// each load ends at a fixed frame after it was asked for, so the frames, the game clock, the
// random stream and with them every log line and the drive's figures stay the same.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/BusyCores.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

// Mission 1 restarted from the pause window three times (Escape, then R), the third time to
// drive to the bay and park: four loads of the driving level, with the pedal's timing counted
// in frames from the start of the run, so a load that ended a frame later would move the car's
// stop and the result's figures.
constexpr const char* kRetries =
    "at frame 20 axis Vertical 1\n"
    "at frame 100 key down Escape\n"
    "at frame 101 key up Escape\n"
    "at frame 110 key down R\n"
    "at frame 111 key up R\n"
    "at frame 300 key down Escape\n"
    "at frame 301 key up Escape\n"
    "at frame 310 key down R\n"
    "at frame 311 key up R\n"
    "at frame 500 axis Vertical 0\n"
    "at frame 520 key down Escape\n"
    "at frame 521 key up Escape\n"
    "at frame 530 key down R\n"
    "at frame 531 key up R\n"
    "at frame 600 axis Vertical 1\n"
    "at frame 780 axis Vertical 0.15\n"
    "at frame 1156 axis Vertical -1\n"
    "at frame 1156 axis Jump 1\n"
    "at frame 1246 axis Vertical 0\n";

Testing::RunResult Drive(const Engine::Testing::TempDir& dir, const std::string& name) {
    const std::filesystem::path data = dir / name, script = dir / (name + ".txt");
    std::filesystem::create_directories(data);
    std::ofstream(script) << kRetries;
    return Testing::RunTarnwick(
        "--headless --seed 7 --mission 1 --until-result --frames 2400"
        " --data-dir " +
        data.string() + " --script " + script.string());
}

TEST(LevelLoadRepeat, ARunThatReloadsItsLevelRepeatsLineForLineOnABusyMachine) {
    Engine::Testing::TempDir dir;
    const Testing::RunResult calm = Drive(dir, "calm");
    ASSERT_EQ(calm.code, 0) << calm.out << calm.err;
    std::size_t loads = 0;
    for (std::size_t at = 0; (at = calm.out.find("LevelLoadFinish: 4", at)) != std::string::npos;
         ++at)
        ++loads;
    EXPECT_EQ(loads, 3u) << calm.out;
    EXPECT_NE(calm.out.find("result: success mission 1 "), std::string::npos) << calm.out;
    for (const char* name : {"busy", "busier"}) {
        Testing::BusyCores busy;
        const Testing::RunResult again = Drive(dir, name);
        EXPECT_EQ(again.code, calm.code) << name;
        EXPECT_EQ(again.out, calm.out) << name;
        EXPECT_EQ(again.err, calm.err) << name;
    }
}

}  // namespace
}  // namespace Quarn::App
