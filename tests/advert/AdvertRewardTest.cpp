// Rewards through the advert manager: one watched video pays once, whatever the number of units
// and groups that hear the network; a video closed early pays nothing; the receiver is the last
// component that asked, and a destroyed one is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "advertising/AppLovinAdvert.h"
#include "advertising/HelperAdvert.h"
#include "advertising/MnAdvert.h"
#include "advertising/MnAppLovin.h"
#include "advertising/MnVungle.h"
#include "advertising/VungleVideo.h"
#include "advertising/xAdvert.h"
#include "publisher/Activity.h"
#include "support/WorldFixture.h"

namespace Quarn::Advert {
namespace {

using namespace Engine;
using namespace Engine::Testing;

// Plays adverts through the whole chain: units sit in the slots of groups, a manager shows from a
// group, and its receiver's callbacks count shows, closes and rewards. The network's notices reach
// every unit at once, so the tests compare the counts after each show to catch a reward paid twice
// or to the wrong group. Adverts load and finish over time, so frames must run before a show and
// again before its counts are read. The last two tests go through the helper component instead,
// where the receiver changes with each request.
struct Tally {
    int shows = 0, closes = 0, rewards = 0;
};

class AdvertRewardTest : public WorldTest {
protected:
    // Whether a video earns its reward is a setting of the shared activity, and some tests below
    // switch it off. Switching it on here keeps one test from depending on which ran before it.
    AdvertRewardTest() { Publisher::Activity::Current().SetRewards(true); }

    template <class Unit>
    Unit& AddUnit(GameObject& g, const std::string& key) {
        Unit& u = g.AddComponent<Unit>();
        u.key = key;
        return u;
    }
    // Builds a group whose order is the order of its slots: for two units indexOrder becomes 0, 1,
    // so the first show tries slot 0. The indices are stored as bytes, which limits a group to 256
    // slots.
    xAdvert& Group(const std::string& name, std::vector<AdvertBase*> slots) {
        xAdvert& group = GameObject::Create(name).AddComponent<xAdvert>();
        group.advert = Array<Handle<AdvertBase>>::New(slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) group.advert[static_cast<int>(i)] = slots[i];
        for (std::size_t i = 0; i < slots.size(); ++i)
            group.indexOrder.push_back(static_cast<std::uint8_t>(i));
        return group;
    }
    // The manager, its receiver counting into `tally`.
    MnAdvert& Manager(xAdvert* inter, xAdvert& reward) {
        // The receiver lives on the manager's own object, so it lasts as long as the manager does.
        // The interstitial group may be null here and be set later, as the helper test does.
        GameObject& g = GameObject::Create("Adverts");
        MnAdvert& m = g.AddComponent<MnAdvert>();
        m.interstitial = inter;
        m.rewarded = &reward;
        receiver = &g.AddComponent<Receiver>();
        m.SetReceiver(
            *receiver, [this] { ++tally.shows; }, [this] { ++tally.closes; },
            [this] { ++tally.rewards; });
        return m;
    }
    // Counts 60 frames to a second and drops a fraction of a frame: 1.5 s gives 90 frames.
    void Frames(double seconds) {
        const int n = static_cast<int>(seconds * 60);
        for (int i = 0; i < n; ++i) world.Frame();
    }
    struct Receiver : Component {};

    Tally tally;
    Receiver* receiver = nullptr;
};

TEST_F(AdvertRewardTest, TheNoticeNetworksRewardPaysOnceHoweverManyUnitsHearIt) {
    GameObject& network = GameObject::Create("MnAppLovin");
    network.AddComponent<MnAppLovin>();
    GameObject& units = GameObject::Create("Units");
    auto& a = AddUnit<AppLovinRewarded>(units, "A");
    auto& b = AddUnit<AppLovinRewarded>(units, "B");
    auto& c = AddUnit<AppLovinRewarded>(units, "C");
    auto& inter = AddUnit<AppLovinInterstitial>(units, "I");
    xAdvert& rewarded = Group("Rewarded", {&a, &b});
    xAdvert& other = Group("Other", {&c, &inter});
    // The second group gets a counter of its own, since its unit C listens to the same static
    // lists as A and B.
    int otherRewards = 0;
    other.onReward.Add(this, [&otherRewards] { ++otherRewards; });
    MnAdvert& manager = Manager(&other, rewarded);
    Frames(1);  // the network's first adverts are ready
    ASSERT_TRUE(a.isLoaded && b.isLoaded && c.isLoaded && inter.isLoaded);

    ASSERT_TRUE(manager.TryShowRewarded());
    EXPECT_FALSE(a.isLoaded);
    Frames(1.5);
    EXPECT_EQ(tally.shows, 1);
    EXPECT_EQ(tally.closes, 1);
    EXPECT_EQ(tally.rewards, 1);
    EXPECT_EQ(otherRewards, 0);
    // Both A and B hear the close, but only the one that was shown may move the group on, from
    // slot 0 to slot 1.
    EXPECT_EQ(rewarded.IndexCurrent(), 1) << "the cursor moved once";
    EXPECT_EQ(other.OrderCurrent(), 0) << "the other group saw no close";
    // A stray notice pays nobody.
    network.SendMessage("onAppLovinEventReceived", Value(std::string("REWARDAPPROVEDINFO")));
    EXPECT_EQ(tally.rewards, 1);

    // Closed early: a close and no reward.
    Publisher::Activity::Current().SetRewards(false);
    // Gives the network time to have an advert ready again before the next show.
    Frames(1);
    ASSERT_TRUE(manager.TryShowRewarded());
    Frames(1.5);
    EXPECT_EQ(tally.closes, 2);
    EXPECT_EQ(tally.rewards, 1);
}

TEST_F(AdvertRewardTest, TheVideoNetworksRewardPaysOnceAShowAndTheSecondShowToo) {
    GameObject::Create("MnVungle").AddComponent<MnVungle>();
    GameObject& units = GameObject::Create("Units");
    auto& a = AddUnit<VungleVideo>(units, "A");
    auto& b = AddUnit<VungleVideo>(units, "B");
    auto& c = AddUnit<VungleVideo>(units, "C");
    // C stays without the flag, as it serves the interstitial group.
    a.incentivized = b.incentivized = true;
    xAdvert& interstitial = Group("Interstitial", {&c});
    MnAdvert& manager = Manager(&interstitial, Group("Rewarded", {&a, &b}));
    Frames(1);
    ASSERT_TRUE(a.isLoaded);
    // Three shows over two units mean that at least one unit is shown twice, so state left over
    // from its first show would upset the counts.
    for (int show = 1; show <= 3; ++show) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(manager.TryShowRewarded());
        Frames(2);
        EXPECT_EQ(tally.closes, show);
        EXPECT_EQ(tally.rewards, show);
    }
    // An interstitial's completed video is no reward of the manager's.
    ASSERT_TRUE(manager.TryShowInterstitial());
    // Interstitials share the receiver's close callback, so closes rises from 3 to 4 while rewards
    // stays at 3.
    Frames(2);
    EXPECT_EQ(tally.closes, 4);
    EXPECT_EQ(tally.rewards, 3);

    Publisher::Activity::Current().SetRewards(false);
    ASSERT_TRUE(manager.TryShowRewarded());
    Frames(2);
    EXPECT_EQ(tally.closes, 5);
    EXPECT_EQ(tally.rewards, 3);
}

TEST_F(AdvertRewardTest, TheLastHelperToAskReceivesAndADestroyedOneIsDropped) {
    GameObject& units = GameObject::Create("Units");
    // The manager is made without an interstitial group, which is set on the next line.
    MnAdvert& manager = Manager(nullptr, Group("Rewarded", {&AddUnit<AdvertEmpty>(units, "R")}));
    manager.interstitial = &Group("Interstitial", {&AddUnit<AdvertEmpty>(units, "I")});
    GameObject& ga = GameObject::Create("A");
    GameObject& gb = GameObject::Create("B");
    HelperAdvert& a = ga.AddComponent<HelperAdvert>();
    HelperAdvert& b = gb.AddComponent<HelperAdvert>();
    Tally ta, tb;
    a.onClose.AddListener(this, [&ta] { ++ta.closes; });
    b.onClose.AddListener(this, [&tb] { ++tb.closes; });
    world.Frame();

    // Each request makes its helper the receiver before the advert closes, so A hears the first
    // close and B the second. No frame runs in between: these units close within the call.
    a.TryShowInterstitial();
    b.ShowInterstitial(0);
    EXPECT_EQ(ta.closes, 1);
    EXPECT_EQ(tb.closes, 1);
    manager.TryShowInterstitial();  // asked by nobody: B hears it all the same
    EXPECT_EQ(ta.closes, 1);
    EXPECT_EQ(tb.closes, 2);

    Destroy(gb);
    // The destruction takes effect with the frame. The warnings are counted only after it, so the
    // one expected below comes from the show itself.
    world.Frame();
    const int warnings = log.Count(LogType::Warning);
    manager.TryShowInterstitial();
    EXPECT_EQ(log.Count(LogType::Warning), warnings + 1) << "dropped, once";
    // Dropping B does not hand the role back to A, whose count stays at 1.
    EXPECT_EQ(ta.closes, 1);
}

// The helper's own rewarded request goes to the publisher's activity, which calls back by name.
TEST_F(AdvertRewardTest, TheHelpersRewardedRequestIsAnsweredByTheActivity) {
    // The object's name matters: it is the argument the activity is given, as the log line below
    // shows, and the answer is sent to it.
    GameObject& g = GameObject::Create("Helper");
    HelperAdvert& helper = g.AddComponent<HelperAdvert>();
    int rewards = 0;
    helper.onReward.AddListener(this, [&rewards] { ++rewards; });
    helper.TryShowRewarded();
    EXPECT_TRUE(log.Has(LogType::Log, "Publisher activity: AllHelpAds(\"Helper\")"));
    // The reward does not come within the call; it arrives during the 90 frames that follow.
    EXPECT_EQ(rewards, 0);
    Frames(1.5);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace Quarn::Advert
