// The reset across two real runs of the executable on one data folder: the first accepts the
// reset and ends, the second wipes the saves before it loads anything.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "save/StPlayerPrefs.h"
#include "save/SvAssetBody.h"
#include "save/SvPlayer.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

namespace fs = std::filesystem;

using Testing::RunTarnwick;
using Result = Testing::RunResult;

// The lines of the run's log from the first that starts with `from`, kinds included.
std::vector<std::string> LinesFrom(const std::string& out, const std::string& from) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // A line has to equal `from` in full to start the list. After that the list is no longer
        // empty, which is what lets the later lines in, down to the end of the log. Without a
        // match the result is empty.
        if (!lines.empty() || line == from) lines.push_back(line);
    }
    return lines;
}

// Directory order is unspecified, so the names are sorted to allow a plain comparison. Files other
// than .dat, such as the scripts or preferences, are left out.
std::vector<std::string> RecordFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() == ".dat") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveReset, AnAcceptedResetEndsTheRunAndTheNextStartWipesTheSavesFirst) {
    Engine::Testing::TempDir data, scripts;
    // A player's progress: a body bought, cash earned, the demo played.
    Engine::Storage::SetDataDir(data.path());
    Engine::PlayerPrefs::Reload();
    Save::SvAssetBody owned;
    owned.id = 2;
    owned.owned = true;
    owned.Save();
    Save::SvPlayer player;
    player.cash = 123;
    player.Save();
    Engine::PlayerPrefs::SetInt("xDemo", 1);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    // The folder is one the player keeps other things in too (--data-dir ~/Documents).
    std::ofstream(data / "letter.txt") << "Dear Sir";
    std::ofstream(data / "old.dat") << "the player's own";
    fs::create_directories(data / "Photos/2026");
    std::ofstream(data / "Photos/2026/beach.jpg") << "a picture";
    fs::create_directories(data / "screenshots");
    std::ofstream(data / "screenshots/tarnwick-20270101-120000.png") << "a screenshot";

    std::ofstream(scripts / "reset.txt") << "at frame 5 click Canvas/Reset\n"
                                            "at frame 10 click Canvas/Window/Accept\n";
    const std::string args =
        "--headless --level SaveReset --seed 1 --data-dir " + data.path().string();
    const Result accepted =
        RunTarnwick(args + " --frames 100000 --script " + (scripts / "reset.txt").string());
    ASSERT_EQ(accepted.code, 0) << accepted.err;
    const std::vector<std::string> end = LinesFrom(accepted.out, "Log: Exit");
    EXPECT_EQ(end, (std::vector<std::string>{"Log: Exit", "Log: Publisher activity: Exit()",
                                             "Log: 退出游戏调用成功"}))
        << accepted.out;
    // The request is on disk; nothing is wiped yet.
    Engine::PlayerPrefs::Reload();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("xResetAll"), 1);
    EXPECT_EQ(RecordFiles(data.path()),
              (std::vector<std::string>{"SvAssetBody_2.dat", "SvPlayer.dat", "old.dat"}));

    const Result again = RunTarnwick(args + " --frames 30");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(LinesFrom(again.out, "Log: InitAll"),
              (std::vector<std::string>{
                  "Log: InitAll", "Log: LoadAll", "Log: ResetAll", "Log: SaveAll",
                  "Log: Save: SvSettings", "Log: Save: SvProfile", "Log: Save: SvPlayer",
                  "Log: Save: SvMission", "Log: Load: SvSettings", "Log: LoadFile: SvSettings",
                  "Log: Load: SvProfile", "Log: LoadFile: SvProfile", "Log: Load: SvPlayer",
                  "Log: LoadFile: SvPlayer", "Log: Load: SvMission", "Log: LoadFile: SvMission",
                  "Log: LoadBody", "Log: 不可删除单例广告类生成完毕"}))
        << again.out;
    // Fresh records, and no body record until the garage saves one.
    EXPECT_EQ(RecordFiles(data.path()),
              (std::vector<std::string>{"SvMission.dat", "SvPlayer.dat", "SvProfile.dat",
                                        "SvSettings.dat", "old.dat"}));
    Engine::PlayerPrefs::Reload();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xResetAll"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xDemo"));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("SvAssetBody_2"));
    Save::SvPlayer fresh;
    fresh.Load();
    EXPECT_EQ(fresh.cash, 5000);  // the level's first-run value

    // Only the game's records went; the player's files and folders are as they were.
    EXPECT_EQ(Testing::Slurp(data / "letter.txt"), "Dear Sir");
    EXPECT_EQ(Testing::Slurp(data / "old.dat"), "the player's own");
    EXPECT_EQ(Testing::Slurp(data / "Photos/2026/beach.jpg"), "a picture");
    EXPECT_EQ(Testing::Slurp(data / "screenshots/tarnwick-20270101-120000.png"), "a screenshot");

    // A third start finds nothing to wipe.
    const Result third = RunTarnwick(args + " --frames 1");
    EXPECT_EQ(third.out.find("ResetAll"), std::string::npos) << third.out;
}

TEST(SaveReset, ACatalogueEntryNamingAMissingTemplateStopsTheStartNamingTheFileAndLine) {
    Engine::Testing::TempDir content, data;
    fs::create_directories(content / "levels");
    fs::create_directories(content / "catalogue");
    std::ofstream(content / "build.json") << R"({"levels": ["levels/A.json"]})";
    std::ofstream(content / "levels/A.json") << R"({"objects": [{"name": "Managers", "components": [
        {"type": "MnAsset", "dbPart": "catalogue/Parts.json"}, {"type": "MnSave"}]}]})";
    std::ofstream(content / "catalogue/Parts.json") << R"({"db": ["catalogue/Bodies.json"]})";
    std::ofstream(content / "catalogue/Bodies.json") << "{\"key\": \"Body\", \"asset\": [\n"
                                                        "  \"templates/Gone.json\"]}";
    const Result r = RunTarnwick("--headless --frames 10 --content " + content.path().string() +
                                 " --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("catalogue/Bodies.json:2: broken template reference: "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("templates/Gone.json"), std::string::npos) << r.err;
    // The broken reference must be found before the save manager begins, so that no save is loaded
    // against an incomplete catalogue.
    EXPECT_EQ(r.out.find("InitAll"), std::string::npos) << "no start with a broken catalogue";
}

}  // namespace
}  // namespace Quarn::App
