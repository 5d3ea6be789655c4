// The garage played by the real executable, headless, with the keyboard alone: a paint bought
// and a wheel set refused for want of cash, checked in the records the save tool prints; and
// the drive it leads to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using Testing::RunTarnwick;

nlohmann::json Member(const nlohmann::json& dump, const std::string& name) {
    for (const auto& m : dump["members"])
        if (m["name"] == name) return m["value"];
    ADD_FAILURE() << "no member " << name << " in " << dump.dump();
    return {};
}

// From the first key, which shows the focus on the next-body button: up to the wheels, then the
// paints, to the blue paint (500$), tried with Enter and bought with B; down and right to the
// racing wheels (5000$), tried and refused for want of cash; the window closed with Enter, and
// Escape back to the menu.
const std::vector<std::string> kKeys = {"UpArrow",   "UpArrow",   "UpArrow",    "UpArrow",
                                        "UpArrow",   "Return",    "B",          "DownArrow",
                                        "DownArrow", "DownArrow", "RightArrow", "RightArrow",
                                        "Return",    "B",         "Return",     "Escape"};

class GarageRunTest : public ::testing::Test {
protected:
    // One press of each key in turn, five frames apart, from frame 10.
    Testing::RunResult Run(const std::vector<std::string>& keys) {
        std::ofstream script(scripts / "keys.txt");
        int frame = 10;
        for (const std::string& key : keys) {
            script << "at frame " << frame << " key down " << key << "\n"
                   << "at frame " << frame + 1 << " key up " << key << "\n";
            frame += 5;
        }
        script.close();
        return RunTarnwick("--headless --seed 7 --level Garage --frames " +
                           std::to_string(frame + 10) + " --data-dir " + data.path().string() +
                           " --script " + (scripts / "keys.txt").string());
    }
    nlohmann::json Dump(const char* record) {
        const Testing::RunResult r = RunTarnwick("save dump " + (data / record).string());
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out, nullptr, false);
    }

    Engine::Testing::TempDir data, scripts;
};

TEST_F(GarageRunTest, APaintIsBoughtAndAWheelSetRefusedByKeys) {
    const Testing::RunResult r = Run(kKeys);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("Error:"), std::string::npos) << r.out;
    Testing::ExpectInOrder(r.out,
                           {"Log: SaveCache", "Log: AddCashNow: -500", "Log: Save: SvAssetBody_0",
                            "Log: YouDontHaveEnoughCash", "Log: LoadLevel: 1"});

    EXPECT_EQ(Member(Dump("SvPlayer.dat"), "cash"), 4500) << "the paint's 500, once";
    const nlohmann::json body = Dump("SvAssetBody_0.dat");
    EXPECT_EQ(Member(body, "curColor"), 4) << "the blue paint, fitted";
    EXPECT_EQ(Member(body, "color")[4], true);
    EXPECT_EQ(Member(body, "curWheel"), 0) << "the refused wheels are not fitted";
    const nlohmann::json wheels = Member(body, "wheel");
    EXPECT_TRUE(wheels.is_null() || wheels.size() <= 5 || wheels[5] == false) << wheels;
}

TEST_F(GarageRunTest, DriveTakesTheSavedCarToTheDrivingLevel) {
    const Testing::RunResult r = Run({"Space"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    Testing::ExpectInOrder(r.out, {"Log: LoadLevel: 4", "Log: SpawnClientAvatar"});
    EXPECT_EQ(r.out.find("Error:"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace Quarn::App
