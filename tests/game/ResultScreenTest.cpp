// The result screen: one outcome a drive, the offer that follows the failure's cause, the pay at
// success (the count-up only shows it), the record and the unlock, and the desktop's result line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset/MnAsset.h"
#include "core/MnTime.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/MnMission.h"
#include "game/MnPlayer.h"
#include "game/MnResultUI.h"
#include "save/MnSave.h"
#include "vehicle/CarFixture.h"

namespace Quarn::Tarnwick {
namespace {

using namespace Engine;

// The constructor sets up a temporary data folder, the managers, one mission entry and the windows
// template; a test then sets the figures with Drive and calls methods of result. The result line's
// callback and the mission's asset are statics that refer to this fixture's objects, so the
// destructor clears both.
class ResultScreenTest : public Vehicle::Testing::CarTest {
protected:
    ResultScreenTest() {
        // The folder is redirected before the preferences are reloaded, so that they are read from
        // the temporary folder.
        Storage::SetDataDir(data.path());
        PlayerPrefs::Reload();
        MnTime::isPaused = false;
        // Set by hand, this makes a frame last 0.25 s for the count-up, which runs while the drive
        // is paused; 40 frames are 10 s.
        MnTime::unscaledDeltaTime = 0.25f;
        MnMission::mode = 1;
        MnMission::indexCurrent = 1;

        GameObject& managers = GameObject::Create("Managers");
        MnAsset& assets = managers.AddComponent<MnAsset>();
        assets.dbAsset = Asset::DBM1::Load("catalogue/Assets.json");
        assets.dbPart = Asset::DBM1::Load("catalogue/Parts.json");
        save = &managers.AddComponent<MnSave>();
        managers.AddComponent<MnPlayer>();
        // Disabled as in the driving level, where only a taken-over vehicle starts it.
        mission = &managers.AddComponent<MnMission>();
        mission->SetEnabled(false);
        entry = &managers.AddComponent<AssetMission>();
        entry->id = 1;
        entry->price = 500;
        entry->priceTime = 10;
        entry->time = 60;
        // A non-owning pointer: the control block is empty, and entry remains a component of the
        // managers' object. A test can change entry and the change is seen through asset.
        MnMission::asset = std::shared_ptr<AssetMission>(std::shared_ptr<void>(), entry);

        GameObject& windows = Instantiate(*Template::Load("templates/drive/ResultWindows.json"));
        result = windows.GetComponent<MnResultUI>();
        // The static callback captures this, so it must be cleared in the destructor or a later
        // result would write into a fixture that is gone. The line arrives as a view and is copied
        // into a string.
        MnResultUI::onResultLine = [this](std::string_view line) { lines.emplace_back(line); };
        world.Run(1);
    }
    ~ResultScreenTest() override {
        MnResultUI::onResultLine = nullptr;
        MnMission::asset = nullptr;
    }

    // The order is time, penalty, top speed, distance, as in DriveFigures, whereas Reward takes
    // top speed, distance, time, penalty.
    void Drive(float time, int penalty, float speedMax, float distance) {
        mission->time = time;
        mission->penalty = penalty;
        mission->speedMax = speedMax;
        mission->distance = distance;
    }
    static bool Shown(const Handle<GameObject>& object) { return object && object->activeSelf(); }
    // An unbound text gives a question mark, so the comparison fails with a readable message
    // instead of a null access.
    static std::string Text(const Handle<Engine::Text>& text) { return text ? text->text() : "?"; }

    Engine::Testing::TempDir data;
    MnSave* save = nullptr;
    MnMission* mission = nullptr;
    AssetMission* entry = nullptr;
    MnResultUI* result = nullptr;
    std::vector<std::string> lines;
};

TEST(ResultRewardTest, SumsTheRowsInSinglePrecisionRoundsUpAndPaysNothingBelowZero) {
    // The first row adds 280 for speed, 50 for distance, 30 * 10 for time, -200 for penalties and
    // 500 for the mission: 930, with half as score. Distance pays 25 a unit, so 3.968 gives 99.2,
    // rounded up to 100. In the second row 79.6 - 200 = -120.4 rounds up to -120: the score is -60
    // and the cash stops at 0.
    struct Case {
        float speedMax, distance, time;
        int penalty, priceTime, price, cash, score;
    } cases[] = {
        {80, 2.0f, 30, 2, 10, 500, 930, 465},
        {0, 3.184f, 0, 2, 10, 0, 0, -60},   // -120.4
        {0, 3.968f, 0, 0, 10, 0, 100, 50},  // 99.2
        {0, 0, 0, 1'000'000'000, 0, 0, 0, std::numeric_limits<std::int32_t>::min() / 2},
    };
    // In the last row, 1,000,000,000 penalties at 100 each go far below the range of a 32-bit int;
    // the total is held at the lowest int and then halved for the score.
    for (const Case& c : cases) {
        AssetMission asset;
        asset.price = c.price;
        asset.priceTime = c.priceTime;
        const DriveReward reward =
            MnResultUI::Reward(c.speedMax, c.distance, c.time, c.penalty, asset);
        EXPECT_EQ(reward.cash, c.cash) << c.distance << " " << c.penalty;
        EXPECT_EQ(reward.score, c.score) << c.distance << " " << c.penalty;
    }
}

TEST(ResultLineTest, NamesTheOutcomeTheMissionAndTheFigures) {
    // Time and top speed print with one decimal and the distance with two. The reward is signed
    // even at zero, and the total cash is the one passed in; a failure line leaves the figures
    // out.
    const DriveFigures figures{23.4f, 0, 87.0f, 0.93f};
    EXPECT_EQ(MnResultUI::ResultLine(true, FailCause::None, 2, figures, {930, 465}, 5930),
              "result: success mission 2 time-left 23.4 s penalties 0 top-speed 87.0 km/h "
              "distance 0.93 cash +930 score +465 total-cash 5930");
    EXPECT_EQ(MnResultUI::ResultLine(true, FailCause::None, 3, figures, {0, -60}, 10),
              "result: success mission 3 time-left 23.4 s penalties 0 top-speed 87.0 km/h "
              "distance 0.93 cash +0 score -60 total-cash 10");
    EXPECT_EQ(MnResultUI::ResultLine(false, FailCause::TimeUp, 2, figures, {}, 0),
              "result: failure mission 2 cause time-out");
    EXPECT_EQ(MnResultUI::ResultLine(false, FailCause::Crash, -1, figures, {}, 0),
              "result: failure mission free cause crash");
}

TEST_F(ResultScreenTest, TheWindowsTemplateBindsEveryReference) {
    ASSERT_NE(result, nullptr);
    for (const auto* ref :
         {&result->refFail, &result->refSuccess, &result->refDemo, &result->refExtraLife,
          &result->refExtraTime, &result->refNewRecord, &result->refAnimFinish}) {
        ASSERT_TRUE(*ref);
        EXPECT_FALSE((*ref)->activeSelf()) << (*ref)->name << " shows before the drive ends";
    }
    for (const auto* text :
         {&result->valueSpeedMax, &result->cashSpeedMax, &result->valueDistance,
          &result->cashDistance, &result->valueTime, &result->cashTime, &result->valuePenalty,
          &result->cashPenalty, &result->cashMission, &result->cashTotal, &result->scoreTotal})
        EXPECT_TRUE(*text);
    for (const auto& line : log.lines()) EXPECT_NE(line.type, LogType::Error) << line.text;
}

TEST_F(ResultScreenTest, SuccessPaysAtOnceAndTheCountUpShowsTheFiguresAsTheyStood) {
    Drive(30, 2, 80, 2.0f);
    const int cash = save->player.Cash();
    result->SetSuccess();

    // Paid, recorded and unlocked before a single frame of the count-up.
    EXPECT_EQ(save->player.Cash(), cash + 930);
    ASSERT_GE(save->mission.score.Length(), 2);
    EXPECT_EQ(save->mission.score[1], 465);
    EXPECT_EQ(save->player.Score(), 465);
    EXPECT_EQ(save->mission.Max(), 2);
    ASSERT_GE(save->mission.unlocked.Length(), 3);
    EXPECT_TRUE(save->mission.unlocked[2]);
    EXPECT_EQ(save->player.Level(), 2);
    EXPECT_TRUE(MnTime::isPaused);
    EXPECT_TRUE(Shown(result->refSuccess));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "result: success mission 1 time-left 30.0 s penalties 2 top-speed 80.0 "
              "km/h distance 2.00 cash +930 score +465 total-cash " +
                  std::to_string(cash + 930));

    // Whatever happens to the live figures or the outcome later changes nothing.
    Drive(0, 7, 150, 9);
    // The outcome is already decided, so neither call may pay again, add a line or open the
    // failure window.
    result->SetSuccess();
    result->SetFail(FailCause::Crash);
    EXPECT_FALSE(Shown(result->refFail));
    EXPECT_FALSE(Shown(result->refAnimFinish));
    world.Run(40);  // 5 s of count-up and five rows of 1 s at 0.25 s a frame

    EXPECT_EQ(save->player.Cash(), cash + 930);
    EXPECT_EQ(save->player.Score(), 465);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(Text(result->cashTotal), "930");
    EXPECT_EQ(Text(result->scoreTotal), "465");
    // The rows show the figures from the moment of success: with the later ones the speed would
    // read 150 and the penalties 7. They add up to the total: 280 + 50 + 300 - 200 + 500 = 930.
    EXPECT_EQ(Text(result->valueSpeedMax), "80.0 KM/H");
    EXPECT_EQ(Text(result->cashSpeedMax), "280");
    EXPECT_EQ(Text(result->valueDistance), "2.0 KM");
    EXPECT_EQ(Text(result->cashDistance), "50");
    EXPECT_EQ(Text(result->valueTime), "30.0 S");
    EXPECT_EQ(Text(result->cashTime), "300");
    EXPECT_EQ(Text(result->valuePenalty), "2");
    EXPECT_EQ(Text(result->cashPenalty), "-200");
    EXPECT_EQ(Text(result->cashMission), "500");
    EXPECT_TRUE(Shown(result->refAnimFinish));
    EXPECT_TRUE(Shown(result->refNewRecord));
}

// The coins' loop sounds from the start of the count-up to its end ("LoopCoin").
TEST_F(ResultScreenTest, TheCoinsLoopWhileThePayCountsUp) {
    Transform* coins = result->transform().Find("Coins");
    ASSERT_NE(coins, nullptr);
    const auto& sound = *coins->gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(sound.clip());
    EXPECT_EQ(sound.clip()->name, "CoinLoop");
    EXPECT_FALSE(sound.isPlaying());
    Drive(30, 0, 80, 2.0f);
    result->SetSuccess();
    EXPECT_TRUE(sound.isPlaying());
    world.Run(19);  // 4.75 s of the 5 at 0.25 s a frame
    EXPECT_TRUE(sound.isPlaying() && sound.loop());
    world.Run(2);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(ResultScreenTest, ALowerScoreReplacesTheRecordWithoutTheBadgeAndANegativeOneLowersTheTotal) {
    // Without the mission's price the sum stays below zero: 3.184 * 25 - 200 = -120.4, giving a
    // score of -60 and no cash.
    entry->price = 0;
    save->mission.score = Array<int>{0, 1000};
    save->player.SetScore(2000);
    const int cash = save->player.Cash();
    Drive(0, 2, 0, 3.184f);  // -120.4
    result->SetSuccess();
    world.Run(40);
    EXPECT_EQ(save->player.Cash(), cash);
    EXPECT_EQ(save->mission.score[1], -60);
    // The total takes the new score alone, 2000 - 60 = 1940; the replaced record of 1000 is not
    // subtracted from it.
    EXPECT_EQ(save->player.Score(), 1940);
    EXPECT_FALSE(Shown(result->refNewRecord));
    EXPECT_TRUE(Shown(result->refAnimFinish));
}

TEST_F(ResultScreenTest, TheOfferFollowsTheCauseAndOnlyTheFirstFailureEarnsOne) {
    // The time left contradicts the cause in the last two cases, which shows that the offer goes
    // by the cause and not by the clock.
    struct Case {
        FailCause cause;
        float timeLeft;
        bool extraTime, extraLife;
    } cases[] = {{FailCause::TimeUp, 0, true, false},
                 {FailCause::Crash, 12, false, true},
                 {FailCause::Crash, 0, false, true},
                 {FailCause::TimeUp, 3, true, false}};
    for (const Case& c : cases) {
        // A fresh outcome sets the failure count back to zero; with the old one the first failure
        // of this case would already be a later one and earn no offer.
        mission->outcome = {};
        mission->time = c.timeLeft;
        result->SetFail(c.cause);
        EXPECT_TRUE(Shown(result->refFail));
        EXPECT_EQ(Shown(result->refExtraTime), c.extraTime);
        EXPECT_EQ(Shown(result->refExtraLife), c.extraLife);
        EXPECT_TRUE(MnTime::isPaused);

        // Parking, or another impact, while the window shows changes nothing.
        const int cash = save->player.Cash();
        result->SetSuccess();
        result->SetFail(FailCause::Crash);
        EXPECT_FALSE(Shown(result->refSuccess));
        EXPECT_EQ(save->player.Cash(), cash);
        EXPECT_EQ(mission->outcome.FailCount(), 1);

        result->ResumeDrive();
        EXPECT_TRUE(mission->IsDriving());
        EXPECT_FALSE(MnTime::isPaused);
        EXPECT_FALSE(Shown(result->refFail));
        EXPECT_FALSE(Shown(result->refExtraTime) || Shown(result->refExtraLife));

        result->SetFail(c.cause);
        EXPECT_TRUE(Shown(result->refFail));
        EXPECT_FALSE(Shown(result->refExtraTime) || Shown(result->refExtraLife))
            << "a second failure earns no offer";
        result->ResumeDrive();
    }
    // Four cases with two accepted failures each make eight lines; the ignored calls add none.
    // Index 2 is thus the first failure of the second case.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "result: failure mission 1 cause time-out");
    EXPECT_EQ(lines[2], "result: failure mission 1 cause crash");
}

TEST_F(ResultScreenTest, TheDemoMissionShowsItsWindowAndPaysNothing) {
    // The index stays at 1 and just the entry's id changes, so it is the asset's id that marks the
    // demo.
    entry->id = 0;
    Drive(30, 0, 80, 2);
    const int cash = save->player.Cash();
    result->SetSuccess();
    world.Run(40);
    EXPECT_TRUE(Shown(result->refDemo));
    EXPECT_FALSE(Shown(result->refSuccess));
    EXPECT_EQ(save->player.Cash(), cash);
    EXPECT_EQ(save->mission.Max(), 0);
    EXPECT_EQ(save->player.Score(), 0);
}

TEST_F(ResultScreenTest, TheLastMissionStaysLastAndTheNextControlWrapsToTheFirst) {
    MnMission::indexCurrent = 9;  // the last of the ten
    result->UnlockMissionNext();
    EXPECT_EQ(save->mission.Max(), 9);
    EXPECT_EQ(save->player.Level(), 9);
    ASSERT_EQ(save->mission.unlocked.Length(), 10);
    EXPECT_TRUE(save->mission.unlocked[9]);

    MnMission::indexCurrent = 3;
    result->UnlockMissionNext();
    EXPECT_EQ(save->mission.Max(), 9) << "a lower mission never lowers the progress";
    EXPECT_TRUE(save->mission.unlocked[4]);

    MnMission::indexCurrent = 9;
    // The button moves the index from 9 to 0 and puts the matching entry into asset, replacing the
    // fixture's own; the mode stays 1.
    result->ButtonMissionNext();
    EXPECT_EQ(MnMission::indexCurrent, 0);
    ASSERT_NE(MnMission::asset, nullptr);
    EXPECT_EQ(MnMission::asset->id, 0);
    result->ButtonMissionNext();
    EXPECT_EQ(MnMission::indexCurrent, 1);
    EXPECT_EQ(MnMission::asset->id, 1);
    EXPECT_EQ(MnMission::mode, 1);
}

TEST_F(ResultScreenTest, MissingPiecesAreOneErrorLineEach) {
    MnMission::asset = nullptr;
    result->SetSuccess();
    EXPECT_TRUE(log.Contains(LogType::Error, "MnResultUI: SetSuccess outside a mission"));
    EXPECT_TRUE(mission->IsDriving());

    Destroy(mission->gameObject());
    // Destroy takes effect at the end of the frame, so one frame must run before the managers are
    // gone; from then on mission, save and entry must not be used.
    world.Run(1);
    log.Clear();
    result->SetFail(FailCause::Crash);
    result->ResumeDrive();
    // SetFail and ResumeDrive give one error line each; the line from the first half of the test
    // was cleared.
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

}  // namespace
}  // namespace Quarn::Tarnwick
