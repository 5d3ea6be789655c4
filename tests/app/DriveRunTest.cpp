// A mission played by the real executable, headless, from its command line to its result: the
// result line, the exit status of --until-result, what the saves keep, and the offers that
// resume a failed drive.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using Testing::RunTarnwick;
using Result = Testing::RunResult;

// Mission 1's bay lies 130 m up the course from the spawn point: full pedal for 3 s, then a light
// foot through the junction (green for the first 40 s), under the checkpoints and over the
// waiting zone, then the brake and the handbrake until the car stands in the bay.
constexpr const char* kPark =
    "at frame 1 axis Vertical 1\n"
    "at time 3 axis Vertical 0.15\n"
    "at time 9.27 axis Vertical -1\n"
    "at time 9.27 axis Jump 1\n"
    "at time 10.77 axis Vertical 0\n";

// Full pedal to the wall at the course's end; after the crash, the offer to drive on (taken with
// Enter, as the keyboard reaches the windows' buttons), then backwards to mission 1's bay and a
// touch of the pedal to stop in it.
constexpr const char* kCrash =
    "at frame 1 axis Vertical 1\n"
    "at frame 600 key down Return\n"
    "at frame 601 key up Return\n"
    "at frame 610 axis Vertical -1\n"
    "at frame 760 axis Vertical 1\n"
    "at frame 880 axis Vertical 0\n";

// Mission 1's 120 s run out with the car at the start; the offer's video (a second), its 30 s,
// then the bay as above (the light is green again from 116 s).
constexpr const char* kTimeOut =
    "at frame 7400 click ResultWindows/Fail/ExtraTime/Accept\n"
    "at frame 7480 axis Vertical 1\n"
    "at frame 7660 axis Vertical 0.15\n"
    "at frame 8030 axis Vertical -1\n"
    "at frame 8030 axis Jump 1\n"
    "at frame 8120 axis Vertical 0\n";

class DriveRunTest : public ::testing::Test {
protected:
    Result Run(const std::string& options, const char* script) {
        const std::filesystem::path file = scripts / ("s" + std::to_string(++runs_) + ".txt");
        std::ofstream(file) << script;
        return RunTarnwick("--headless --seed 7 --data-dir " + data.path().string() + " " +
                           options + " --script " + file.string());
    }
    // A fresh save for the next run.
    void Forget() {
        std::filesystem::remove_all(data.path());
        std::filesystem::create_directories(data.path());
    }
    // The record as the save tool prints it.
    nlohmann::json Dump(const char* record) {
        const Result r = RunTarnwick("save dump " + (data / record).string());
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }
    static nlohmann::json Member(const nlohmann::json& dump, const std::string& name) {
        for (const auto& m : dump["members"])
            if (m["name"] == name) return m["value"];
        ADD_FAILURE() << "no member " << name << " in " << dump.dump();
        return {};
    }

    Engine::Testing::TempDir data, scripts;

private:
    int runs_ = 0;
};

using Testing::Figure;
using Testing::ResultLines;

float Seconds(const std::string& line, const std::string& key) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(line, m, std::regex(" " + key + " ([0-9.]+) s"))) << line;
    return m.empty() ? 0 : std::stof(m[1]);
}

TEST_F(DriveRunTest, ParkingInTheBayWinsPaysOnceAndUnlocksTheNextMission) {
    const Result r = Run("--mission 1 --until-result --frames 2000", kPark);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<std::string> lines = ResultLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const std::string& line = lines[0];
    EXPECT_TRUE(line.starts_with("result: success mission 1 time-left ")) << line;
    EXPECT_EQ(Figure(line, "penalties"), 0);
    const long long cash = Figure(line, "cash"), score = Figure(line, "score");
    EXPECT_GT(cash, 500) << "the mission's price and more";
    EXPECT_GT(score, 0);
    EXPECT_EQ(r.out.find("Error:"), std::string::npos) << r.out;

    const nlohmann::json player = Dump("SvPlayer.dat");
    EXPECT_EQ(Member(player, "cash"), 5000 + cash);
    EXPECT_EQ(Figure(line, "total-cash"), 5000 + cash);
    EXPECT_EQ(Member(player, "score"), score);
    const nlohmann::json mission = Dump("SvMission.dat");
    EXPECT_EQ(Member(mission, "max"), 2);
    EXPECT_EQ(Member(mission, "unlocked")[2], true);
    EXPECT_EQ(Member(mission, "score")[1], score);

    // The same seed and input on a fresh save: the same drive, figure for figure.
    Forget();
    const Result again = Run("--mission 1 --until-result --frames 2000", kPark);
    EXPECT_EQ(ResultLines(again.out), lines);
}

TEST_F(DriveRunTest, ACrashFailsOnceAndTheOfferDrivesOnWithOnePenalty) {
    const Result crash = Run("--mission 1 --until-result --frames 2000", kCrash);
    EXPECT_EQ(crash.code, 1) << crash.out << crash.err;
    EXPECT_EQ(ResultLines(crash.out),
              std::vector<std::string>{"result: failure mission 1 cause crash"});

    // Without --until-result the offer's click resumes the drive, which can still be won.
    const Result resumed = Run("--mission 1 --frames 2400", kCrash);
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    const std::vector<std::string> lines = ResultLines(resumed.out);
    ASSERT_EQ(lines.size(), 2u) << resumed.out;
    EXPECT_EQ(lines[0], "result: failure mission 1 cause crash");
    EXPECT_TRUE(lines[1].starts_with("result: success mission 1 ")) << lines[1];
    EXPECT_EQ(Figure(lines[1], "penalties"), 1);
}

TEST_F(DriveRunTest, TheTimeRunsOutAndTheExtraTimeOfferRestartsTheCountdown) {
    const Result out = Run("--mission 1 --until-result --frames 8000", "");
    EXPECT_EQ(out.code, 1) << out.err;
    EXPECT_EQ(ResultLines(out.out),
              std::vector<std::string>{"result: failure mission 1 cause time-out"});

    const Result resumed = Run("--mission 1 --frames 9000", kTimeOut);
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    const std::vector<std::string> lines = ResultLines(resumed.out);
    ASSERT_EQ(lines.size(), 2u) << resumed.out;
    EXPECT_EQ(lines[0], "result: failure mission 1 cause time-out");
    EXPECT_TRUE(lines[1].starts_with("result: success mission 1 ")) << lines[1];
    // The 30 s given, less the drive to the bay.
    const float left = Seconds(lines[1], "time-left");
    EXPECT_GT(left, 15);
    EXPECT_LT(left, 30);

    // A video closed early grants no time: the drive stays failed.
    Forget();
    const Result refused = Run("--mission 1 --frames 9000 --no-rewards", kTimeOut);
    ASSERT_EQ(refused.code, 0) << refused.err;
    EXPECT_EQ(ResultLines(refused.out),
              std::vector<std::string>{"result: failure mission 1 cause time-out"});
}

TEST_F(DriveRunTest, ThePauseWindowStopsTheDriveAndResumesItWhereItWas) {
    const std::vector<std::string> unpaused =
        ResultLines(Run("--mission 1 --until-result --frames 3000", kPark).out);
    ASSERT_EQ(unpaused.size(), 1u);
    Forget();
    // Ten seconds paused (Escape) with the pedal held: neither the car nor the countdown moves,
    // so the drive ends as it did without the pause.
    const std::string pause = std::string(
                                  "at frame 30 key down Escape\n"
                                  "at frame 31 key up Escape\n"
                                  "at frame 630 click Hud/PauseWindow/Panel/Resume\n") +
                              kPark;
    const Result resumed = Run("--mission 1 --until-result --frames 3000", pause.c_str());
    EXPECT_EQ(resumed.code, 0) << resumed.out;
    EXPECT_EQ(ResultLines(resumed.out), unpaused);
    // Never resumed, by the HUD's button: no result however long the run.
    const Result held = Run("--mission 1 --until-result --frames 3000",
                            "at frame 1 axis Vertical 1\nat frame 30 click Hud/Buttons/Pause\n");
    EXPECT_EQ(held.code, 1);
    EXPECT_TRUE(ResultLines(held.out).empty()) << held.out;
}

TEST_F(DriveRunTest, ThePauseWindowRetriesTheDriveOrLeavesToTheMissionMap) {
    // Retry starts the drive afresh: the held pedal then takes the new car into the wall.
    const Result retry = Run("--mission 1 --until-result --frames 3000",
                             "at frame 1 axis Vertical 1\n"
                             "at frame 30 key down Escape\n"
                             "at frame 60 click Hud/PauseWindow/Panel/Retry\n");
    EXPECT_EQ(retry.code, 1);
    Testing::ExpectInOrder(
        retry.out, {"Log: SpawnClientAvatar", "Log: OnLevelLoadStart", "Log: SpawnClientAvatar",
                    "Log: Setup MnControlUI", "result: failure mission 1 cause crash"});
    EXPECT_EQ(retry.out.find("Deleting: Managers"), std::string::npos)
        << "the new level's managers taken for duplicates: " << retry.out;

    const Result leave = Run("--mission 1 --frames 300",
                             "at frame 30 key down Escape\n"
                             "at frame 60 click Hud/PauseWindow/Panel/Leave\n");
    EXPECT_EQ(leave.code, 0) << leave.err;
    Testing::ExpectInOrder(
        leave.out, {"Log: LoadLevel: 2", "Log: LevelLoadFinish: 2", "Log: OnLevelLoadFinishLate"});
    EXPECT_TRUE(ResultLines(leave.out).empty());
}

// The failure window's retry reaches the level loader even in a run that started at the driving
// level, and the level comes back whole.
TEST_F(DriveRunTest, TheFailureWindowRetriesTheMission) {
    const Result r = Run("--mission 1 --frames 2000",
                         "at frame 1 axis Vertical 1\n"
                         "at frame 600 click ResultWindows/Fail/Retry\n"
                         "at frame 610 axis Vertical 0\n"
                         "at frame 700 axis Vertical 1\n");
    EXPECT_EQ(r.code, 0) << r.err;
    Testing::ExpectInOrder(r.out, {"result: failure mission 1 cause crash", "Log: OnLevelLoadStart",
                                   "Log: SpawnClientAvatar", "Log: LevelLoadFinish: 4",
                                   "result: failure mission 1 cause crash"});
}

TEST(DriveCommandLine, AWrongMissionOrAResultWithoutOneIsAUsageError) {
    for (const char* value : {"99", "10", "-1", "one", "1x"}) {
        SCOPED_TRACE(value);
        const Result r =
            RunTarnwick(std::string("--headless --frames 1 --mission '") + value + "'");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("the missions are 0 Demo, 1 FirstDelivery, 2 SchoolRun"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("Log: "), std::string::npos) << "nothing ran: " << r.out;
    }
    const Result alone = RunTarnwick("--headless --frames 1 --until-result");
    EXPECT_EQ(alone.code, 2);
    EXPECT_NE(alone.err.find("--until-result waits for a drive's result"), std::string::npos);
}

TEST(DriveCommandLine, ARunThatEndsBeforeTheResultFails) {
    // Free drive never has a result; a mission's frames can run out before its result.
    for (const char* mission : {"free", "1"}) {
        const Result r = RunTarnwick(std::string("--headless --seed 1 --frames 60 --mission ") +
                                     mission + " --until-result");
        EXPECT_EQ(r.code, 1) << mission;
        EXPECT_TRUE(ResultLines(r.out).empty()) << r.out;
        EXPECT_NE(r.err.find("the run ended before the drive had a result"), std::string::npos)
            << r.err;
    }
}

}  // namespace
}  // namespace Quarn::App
