// The city district's free drive, run by the real executable headless: a player who drives up
// the avenue and brakes to a stop neither falls off the world nor strikes anything, and the
// level loads and runs without an error or a warning.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

TEST(DistrictRunTest, DrivingUpTheAvenueRunsWithoutAFallOrAnError) {
    Engine::Testing::TempDir data;
    // Gently up the avenue's outer lane for 2.5 s, then braking to a stop short of the queue
    // at the next junction's light.
    std::ofstream(data / "drive.txt") << "at frame 1 axis Vertical 0.45\n"
                                         "at time 2.5 axis Vertical 0\n"
                                         "at time 3 axis Vertical -0.5\n"
                                         "at time 4.5 axis Vertical 0\n";
    const Testing::RunResult r = Testing::RunTarnwick(
        "--headless --seed 5 --level District --frames 900 --data-dir " + (data / "save").string() +
        " --script " + (data / "drive.txt").string());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* bad : {"OutOfWorld", "Crashed", "Error", "Warning", "error", "warning"})
        EXPECT_EQ(r.out.find(bad), std::string::npos) << bad << "\n" << r.out;
    EXPECT_NE(r.out.find("SpawnClientAvatar"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("MnCamera Setup"), std::string::npos) << "the camera rides on the car";
}

}  // namespace
}  // namespace Quarn::App
