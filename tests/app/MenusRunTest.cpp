// The game as a player starts it: the real executable, headless, from the boot level through the
// menu and the mission map to a drive and back, by keys alone; the settings a player chooses,
// kept for the next run; the menu's reset and quit.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using Testing::ExpectInOrder;
using Testing::RunTarnwick;
using Result = Testing::RunResult;

// A script of key presses, each held for one frame.
std::string Keys(const std::vector<std::pair<int, const char*>>& presses) {
    std::string script;
    for (const auto& [frame, key] : presses) {
        script += "at frame " + std::to_string(frame) + " key down " + key + "\n";
        script += "at frame " + std::to_string(frame + 1) + " key up " + key + "\n";
    }
    return script;
}

class MenusRunTest : public ::testing::Test {
protected:
    Result Run(const std::string& script, int frames, const std::string& options = "") {
        const std::filesystem::path file = scripts / ("s" + std::to_string(++runs_) + ".txt");
        std::ofstream(file) << script;
        return RunTarnwick("--headless --seed 7 --frames " + std::to_string(frames) + " " +
                           options + " --data-dir " + data.path().string() + " --script " +
                           file.string());
    }
    nlohmann::json Member(const char* record, const std::string& name) {
        const Result r = RunTarnwick("save dump " + (data / record).string());
        EXPECT_EQ(r.code, 0) << r.err;
        const nlohmann::json dump = nlohmann::json::parse(r.out);
        for (const auto& m : dump["members"])
            if (m["name"] == name) return m["value"];
        ADD_FAILURE() << "no member " << name << " in " << record;
        return {};
    }

    Engine::Testing::TempDir data, scripts;

private:
    int runs_ = 0;
};

// Enter shows the focus on the menu's play, Enter plays; the map's first mission (open for a new
// player), its popup's start to the garage, whose focus shows at once (the keys are in use):
// up to the paints, the blue one (500$) tried and bought; down and right to the racing wheels
// (5000$), tried and refused for want of cash, the refusal closed; Space drives. The autopilot
// drives the first mission's route to its bay; once the count-up is over, Backspace leaves to the
// map, which shows the score, and the second mission's lock opens it with a video.
TEST_F(MenusRunTest, FromTheBootLevelThroughTheGarageToADriveAndBackToTheMapByKeysAlone) {
    std::vector<std::pair<int, const char*>> presses = {
        {20, "Return"}, {25, "Return"}, {45, "Return"}, {50, "Return"}};
    int frame = 60;
    for (const char* key :
         {"UpArrow", "UpArrow", "UpArrow", "UpArrow", "Return", "B", "DownArrow", "DownArrow",
          "DownArrow", "RightArrow", "RightArrow", "Return", "B", "Return", "Space"}) {
        presses.emplace_back(frame, key);
        frame += 5;
    }
    for (auto [at, key] : {std::pair{1800, "Backspace"}, {1820, "RightArrow"}, {1825, "Return"}})
        presses.emplace_back(at, key);
    const std::string script = Keys(presses);
    const Result r = Run(script, 2000, "--autopilot");
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(
        r.out,
        {"Log: LoadLevel: 1\n", "Log: LevelLoadFinish: 1\n", "Log: LoadLevel: 2\n",
         "Log: Map: Mission1 open, score 0\n", "Log: Map: Mission2 locked\n", "Log: LoadLevel: 3\n",
         "Log: AddCashNow: -500\n", "Log: YouDontHaveEnoughCash\n", "Log: LoadLevel: 4\n",
         "Log: SpawnClientAvatar\n", "Log: Autopilot: stops in the bay\n",
         "result: success mission 1 time-left 98.8 s penalties 0 top-speed 42.5 km/h distance 4.68 "
         "cash +1260 score +630 total-cash 5760\n",
         "Log: LoadLevel: 2\n", "Log: Map: Mission1 open, score 630\n",
         "Log: Map: Mission2 locked\n", "Log: Video network: play incentivized=1\n",
         "Log: Map: Mission2 open, score 0\n"});
    EXPECT_EQ(r.out.find("Error: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Warning: "), std::string::npos) << r.out;
    // The drive's progress is kept: the score under the mission's id, the next mission reached.
    EXPECT_EQ(Member("SvMission.dat", "max"), 2);
    // The paint was paid for once and is fitted; the wheels it could not afford are not.
    EXPECT_EQ(Member("SvPlayer.dat", "cash"), 5760);
    EXPECT_EQ(Member("SvAssetBody_0.dat", "curColor"), 4);
    EXPECT_EQ(Member("SvAssetBody_0.dat", "color")[4], true);
    EXPECT_EQ(Member("SvAssetBody_0.dat", "curWheel"), 0);

    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    EXPECT_EQ(Run(script, 2000, "--autopilot").out, r.out) << "the same seed, the same run";
}

// Settings chosen by keys in one run (steering wheel, hood camera, the lowest quality, music off)
// hold in the next; the menu's quit ends the run cleanly, and its reset, accepted in the popup
// window, gives the next start a first run's settings.
TEST_F(MenusRunTest, SettingsHoldInTheNextRunAndTheMenusResetForgetsThem) {
    const Result chosen =
        Run(Keys({{20, "DownArrow"},  {24, "DownArrow"},  {28, "DownArrow"}, {32, "Return"},
                  {40, "Return"},     {44, "UpArrow"},    {48, "UpArrow"},   {52, "Return"},
                  {60, "DownArrow"},  {64, "DownArrow"},  {68, "Return"},    {72, "DownArrow"},
                  {76, "Return"},     {84, "DownArrow"},  {88, "Return"},    {92, "UpArrow"},
                  {96, "UpArrow"},    {100, "UpArrow"},   {104, "Return"},   {112, "DownArrow"},
                  {116, "DownArrow"}, {120, "Return"},    {130, "Escape"},   {140, "DownArrow"},
                  {144, "DownArrow"}, {148, "DownArrow"}, {152, "Return"}}),
            600);
    EXPECT_EQ(chosen.code, 0) << chosen.err;
    ExpectInOrder(chosen.out, {"Log: MixerFloat: refMasterMusic -80 dB\n",
                               "Log: Publisher activity: Exit()\n"});
    EXPECT_EQ(chosen.out.find("Log: Map:"), std::string::npos) << "quit before the map";
    EXPECT_EQ(Member("SvSettings.dat", "control"), 1);
    EXPECT_EQ(Member("SvSettings.dat", "camera"), 1);
    EXPECT_EQ(Member("SvSettings.dat", "music"), 0.0);
    EXPECT_EQ(Member("SvSettings.dat", "effect"), 1.0);

    // The next run applies them from its start: the music's group silent, the effects not, the
    // lowest quality. Then the menu's reset: Enter on it, and on the window's accept.
    const Result next = Run(Keys({{20, "DownArrow"},
                                  {24, "DownArrow"},
                                  {28, "DownArrow"},
                                  {32, "DownArrow"},
                                  {36, "DownArrow"},
                                  {40, "Return"},
                                  {48, "LeftArrow"},
                                  {52, "Return"}}),
                            600);
    EXPECT_EQ(next.code, 0) << next.err;
    ExpectInOrder(next.out, {"Log: MixerFloat: refMasterMusic -80 dB\n",
                             "Log: MixerFloat: refMasterEffect 0 dB\n", "Log: LoadLevel: 1\n",
                             "Log: OnChange: 0\n", "Log: Publisher activity: Exit()\n"});
    EXPECT_EQ(Member("SvSettings.dat", "control"), 1) << "nothing changed them";

    const Result fresh = Run("", 30);
    EXPECT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_NE(fresh.out.find("Log: MixerFloat: refMasterMusic 0 dB\n"), std::string::npos)
        << fresh.out;
    EXPECT_EQ(Member("SvSettings.dat", "control"), 3) << "the first run's value, after the reset";
}

// The menu's store: the window that a refused spending opens too, whose video (the rewarded
// advert group's) pays 500 once watched, and nothing when it is closed early.
TEST_F(MenusRunTest, TheMenusStorePaysForAWatchedVideo) {
    const std::string store = Keys({{20, "DownArrow"},
                                    {24, "DownArrow"},
                                    {28, "DownArrow"},
                                    {32, "DownArrow"},
                                    {36, "Return"},
                                    {44, "Return"}});
    const Result r = Run(store, 150);
    ASSERT_EQ(r.code, 0) << r.err;
    ExpectInOrder(
        r.out, {"Log: Video network: play incentivized=1\n", "Log: onClose: Rewarded\n",
                "Log: onReward: Rewarded\n", "Log: AddCashNow: 500\n", "Log: Total Cash: 5500\n"});
    EXPECT_EQ(r.out.find("AddCashNow: 500", r.out.find("AddCashNow: 500") + 1), std::string::npos)
        << "paid once";
    EXPECT_EQ(Member("SvPlayer.dat", "cash"), 5500);

    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    const Result refused = Run(store, 150, "--no-rewards");
    ASSERT_EQ(refused.code, 0) << refused.err;
    ExpectInOrder(refused.out,
                  {"Log: Video network: play incentivized=1\n",
                   "Log: Video network: video closed early\n", "Log: onClose: Rewarded\n"});
    EXPECT_EQ(refused.out.find("AddCashNow: 500"), std::string::npos) << refused.out;
}

}  // namespace
}  // namespace Quarn::App
