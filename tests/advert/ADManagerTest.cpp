// The bridge to the publisher's activity, through the desktop's stand-in activity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advert/ADManager.h"
#include "engine/platform/Application.h"
#include "publisher/Activity.h"
#include "support/WorldFixture.h"

namespace Quarn::Advert {
namespace {

using namespace Engine;
using namespace Engine::Testing;

// Counts the reward calls it is given.
struct Rewarded : Component {
    int gifts = 0;
    void Gift() { ++gifts; }
    static void Bind(TypeBuilder<Rewarded>& type) {
        // All three names lead to the same counter, so a count tells that a reward arrived but not
        // under which name. A test that cares about the name reads it from the log.
        type.Method("GiftCash", &Rewarded::Gift)
            .Method("GiftMap", &Rewarded::Gift)
            .Method("OnReward", &Rewarded::Gift);
    }
};
const Registered<Rewarded> registered("TestRewarded");

class ADManagerTest : public WorldTest {
protected:
    // The last test switches rewards off on the activity, so the fixture switches them on before
    // each test, whatever order they run in.
    ADManagerTest() { Publisher::Activity::Current().SetRewards(true); }
    // The log lines from `first` on.
    std::vector<std::string> Lines(std::size_t first = 0) const {
        std::vector<std::string> out;
        // Just the text is copied, not the line's type. With `first` equal to the line count the
        // result is empty.
        for (std::size_t i = first; i < log.lines().size(); ++i) out.push_back(log.lines()[i].text);
        return out;
    }
};

TEST_F(ADManagerTest, EachOperationCallsItsActivityMethodAndLogsItsLine) {
    ADManager& ad = ADManager::Instance();
    // This compares the whole log, so it holds only while the instance is first made inside this
    // test and nothing has logged before it.
    EXPECT_EQ(Lines(), std::vector<std::string>{"不可删除单例广告类生成完毕"});
    EXPECT_EQ(&ADManager::Instance(), &ad) << "made on first use only";
    const struct {
        void (*call)(ADManager&);
        std::vector<std::string> lines;
    } cases[] = {
        {[](ADManager& a) { a.ShowYS(); },
         {"ShowYS", "Publisher activity: ShowYS()", "原生调用成功"}},
        {[](ADManager& a) { a.ShowCtrl(); },
         {"ShowCtrl", "Publisher activity: ShowCtrl()", "ShowCtrl调用成功"}},
        {[](ADManager& a) { a.ShowPause(); },
         {"ShowPause", "Publisher activity: ShowPause()", "ShowPause调用成功"}},
        {[](ADManager& a) { a.ShowStartGame(); },
         {"ShowStartGame", "Publisher activity: ShowStartGame()", "ShowStartGame调用成功"}},
        {[](ADManager& a) { a.ShowDie(); },
         {"ShowDie", "Publisher activity: ShowDie()", "ShowDie调用成功"}},
        {[](ADManager& a) { a.ShowVideo("AddCash", "buttonVideo", "GiftCash"); },
         {"AddCash", "Publisher activity: AddCash()", "AddCash", "激励调用成功"}},
        {[](ADManager& a) { a.ShowVideo("LockMap", "Mission3", "GiftMap", "Mission3"); },
         {"LockMap", "Publisher activity: LockMap(\"Mission3\")", "LockMap", "激励调用成功"}},
        {[](ADManager& a) { a.ShowAD("SetEmail", "x"); },
         {"SetEmail", "Publisher activity: SetEmail(\"x\")"}},
    };
    for (const auto& c : cases) {
        // Taken before the call, so that each case is compared with its own lines. With one line
        // logged so far, ShowYS is read from index 1 and adds three, and ShowCtrl is read from
        // index 4.
        std::size_t first = log.lines().size();
        c.call(ad);
        EXPECT_EQ(Lines(first), c.lines);
    }
    EXPECT_FALSE(Application::QuitRequested());
    // Kept out of the table because it requests a quit, and the check before it shows that none of
    // the calls above did.
    ad.ExitGame();
    EXPECT_EQ(log.lines().back().text, "退出游戏调用成功");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(ADManagerTest, AWatchedVideoRewardsItsObjectAMomentLater) {
    GameObject& button = GameObject::Create("buttonVideo");
    Rewarded& cash = button.AddComponent<Rewarded>();
    GameObject& parent = GameObject::Create("Missions");
    GameObject& mission = GameObject::Create("Mission3");
    // As a child of another object, the mission shows that the reward finds its receiver by name
    // below the top level too.
    mission.transform().SetParent(&parent.transform());
    Rewarded& map = mission.AddComponent<Rewarded>();

    ADManager& ad = ADManager::Instance();
    ad.ShowVideo("AddCash", "buttonVideo", "GiftCash");
    ad.ShowVideo("LockMap", "Mission3", "GiftMap", "Mission3");
    world.Run(30);  // half a second
    EXPECT_EQ(cash.gifts + map.gifts, 0) << "the video is still playing";
    // Step 70 in total, about 1.17 seconds after the calls, so the rewards must fall between steps
    // 30 and 70.
    world.Run(40);
    EXPECT_EQ(cash.gifts, 1);
    EXPECT_EQ(map.gifts, 1);
    EXPECT_TRUE(log.Has(LogType::Log, "Publisher activity: video watched, Mission3.GiftMap"));

    // Nobody to reward: one warning, and the run goes on.
    ad.ShowVideo("AllHelpAds", "Gone", "OnReward", "Gone");
    world.Run(70);
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "Publisher activity: no object \"Gone\" with a method OnReward to reward"));

    // With rewards off the video fails: no reward.
    Publisher::Activity::Current().SetRewards(false);
    ad.ShowVideo("AddCash", "buttonVideo", "GiftCash");
    // Two seconds, well past the 70 steps that sufficed for a reward above, so an unchanged count
    // cannot mean a video still playing.
    world.Run(120);
    EXPECT_EQ(cash.gifts, 1);
    EXPECT_TRUE(log.Has(LogType::Log, "Publisher activity: video AddCash not watched"));
}

}  // namespace
}  // namespace Quarn::Advert
