// The autopilot playing the test course's missions with the real executable, headless, from
// the command line to the result: each won without a penalty and paid into the save, the same
// drive twice from the same seed, and the runs it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using Testing::RunTarnwick;
using Result = Testing::RunResult;

class AutopilotTest : public ::testing::Test {
protected:
    Result Drive(int mission) {
        return RunTarnwick("--headless --seed 7 --data-dir " + data.path().string() +
                           " --mission " + std::to_string(mission) +
                           " --autopilot --until-result --frames 30000");
    }
    void Forget() {
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
    }
    long long SavedCash() {
        const Result r = RunTarnwick("save dump " + (data / "SvPlayer.dat").string());
        EXPECT_EQ(r.code, 0) << r.err;
        const nlohmann::json dump = nlohmann::json::parse(r.out);
        for (const auto& m : dump["members"])
            if (m["name"] == "cash") return m["value"].get<long long>();
        ADD_FAILURE() << "no cash in " << r.out;
        return 0;
    }

    Engine::Testing::TempDir data;
};

// The lines of the run that start with `prefix`.
using Testing::Figure;
using Testing::Lines;

TEST_F(AutopilotTest, WinsEveryMissionOfTheTestCourseWithoutAPenaltyAndThePayIsSaved) {
    long long cash = 5000;  // a new player's
    // Mission 1 is the route: two checkpoints, the waiting zone, the last checkpoint, the bay,
    // across the junction and its traffic.
    const std::vector<std::string> route = {
        "Log: OnTriggerGPS",    "Log: OnTriggerGPS", "Autopilot: stops in a waiting zone",
        "Autopilot: drives on", "Log: OnTriggerGPS", "Autopilot: stops in the bay"};
    for (int mission : {0, 1, 2}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        const Result r = Drive(mission);
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        const std::vector<std::string> results = Lines(r.out, "result: ");
        ASSERT_EQ(results.size(), 1u) << r.out;
        EXPECT_TRUE(results[0].starts_with("result: success mission " + std::to_string(mission)))
            << results[0];
        EXPECT_EQ(Figure(results[0], "penalties"), 0);
        EXPECT_EQ(r.out.find("Error:"), std::string::npos) << r.out;
        Testing::ExpectInOrder(r.out, {"Autopilot: drives", "Autopilot: stops in the bay",
                                       "Log: Complete!", "Autopilot: the drive ended at frame"});
        if (mission == 1) Testing::ExpectInOrder(r.out, route);
        EXPECT_TRUE(Lines(r.out, "Log: OnLightRed").empty());
        // The demo pays nothing; the others pay into the save at once.
        const long long paid = Figure(results[0], "cash");
        cash += paid;
        EXPECT_EQ(Figure(results[0], "total-cash"), cash);
        if (mission == 0) {
            EXPECT_EQ(paid, 0);
            EXPECT_FALSE(std::filesystem::exists(data / "SvPlayer.dat"));
        } else {
            EXPECT_GT(paid, 500);
            EXPECT_EQ(SavedCash(), cash);
        }
    }
}

TEST_F(AutopilotTest, TheSameSeedDrivesTheSameDriveToTheSameFrame) {
    const Result first = Drive(1);
    ASSERT_EQ(first.code, 0) << first.out;
    Forget();
    const Result second = Drive(1);
    ASSERT_EQ(second.code, 0) << second.out;
    EXPECT_EQ(Lines(second.out, "result: "), Lines(first.out, "result: "));
    const std::vector<std::string> end = Lines(first.out, "Log: Autopilot: the drive ended");
    ASSERT_EQ(end.size(), 1u) << first.out;
    EXPECT_EQ(Lines(second.out, "Log: Autopilot: the drive ended"), end);
}

// Mission 1's light is green for its first 40 s, then amber, red and red both ways, when the
// cross street's traffic waits too. A script that sets off then runs its stop line, and drives
// on into the bay, is fined once and still wins.
TEST_F(AutopilotTest, AScriptThatRunsTheRedLightIsFinedExactlyOnce) {
    Engine::Testing::TempDir scripts;
    std::ofstream(scripts / "red.txt") << "at time 54 axis Vertical 1\n"
                                          "at time 60.68 axis Vertical -1\n"
                                          "at time 63.08 axis Vertical 0\n"
                                          "at time 63.08 axis Jump 1\n";
    const Result r = RunTarnwick("--headless --seed 7 --data-dir " + data.path().string() +
                                 " --mission 1 --until-result --frames 6000 --script " +
                                 (scripts / "red.txt").string());
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(Lines(r.out, "Log: OnLightRed").size(), 1u) << r.out;
    const std::vector<std::string> results = Lines(r.out, "result: ");
    ASSERT_EQ(results.size(), 1u) << r.out;
    EXPECT_TRUE(results[0].starts_with("result: success mission 1 ")) << results[0];
    EXPECT_EQ(Figure(results[0], "penalties"), 1);
}

TEST_F(AutopilotTest, RefusesARunItCannotDrive) {
    struct Case {
        std::string options, says;
    } cases[] = {
        {"--autopilot --mission free",
         "--autopilot drives a mission to its bay: free drive has none"},
        // Mission 5 is in the catalogue, but the test course has no content (and no bay) for it.
        {"--autopilot --mission 5 --until-result --frames 600",
         "--autopilot cannot drive mission 5: the mission has no parking bay to drive to"},
    };
    for (const Case& c : cases) {
        const Result r =
            RunTarnwick("--headless --seed 7 --data-dir " + data.path().string() + " " + c.options);
        EXPECT_EQ(r.code, 2) << c.options << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.options << "\n" << r.err;
        EXPECT_TRUE(Lines(r.out, "result: ").empty()) << r.out;
    }
}

}  // namespace
}  // namespace Quarn::App
