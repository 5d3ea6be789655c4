// The network managers: the first network's notices turned into lists, the video network's pause
// passed on only while its manager is enabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advertising/MnAppLovin.h"
#include "advertising/MnVungle.h"
#include "publisher/AdNetworks.h"
#include "support/WorldFixture.h"

namespace Quarn::Advert {
namespace {

using namespace Engine;
using namespace Engine::Testing;

// Exercises two manager components directly, without a group or an advert manager above them.
// Notices go in by message name and come out through static lists, which the test reads as the
// order of the names heard. Pauses go in by direct call and are read back from the current video
// network, so the enabled check under test has to sit in the manager itself.
class AdvertNetworksTest : public WorldTest {};

TEST_F(AdvertNetworksTest, ANoticeRaisesEveryListWhoseNameItContains) {
    GameObject& g = GameObject::Create("Network");
    g.AddComponent<MnAppLovin>();
    std::vector<std::string> heard;
    const struct {
        const char* name;
        Notification<>& list;
    } lists[] = {
        {"loadInter", MnAppLovin::onLoadInterstitial},
        {"failInter", MnAppLovin::onLoadFailInterstitial},
        {"closeInter", MnAppLovin::onCloseInterstitial},
        {"loadRewarded", MnAppLovin::onLoadRewarded},
        {"failRewarded", MnAppLovin::onLoadFailRewarded},
        {"closeRewarded", MnAppLovin::onCloseRewarded},
        {"complete", MnAppLovin::onCompleteRewarded},
    };
    // The listeners hold references to the rows of the table and to heard, so both must outlive
    // every notice sent below.
    for (const auto& l : lists) l.list.Add(this, [&heard, &l] { heard.push_back(l.name); });
    // The expected names follow the manager's own order, not the order in the text: the second
    // notice has REWARDAPPROVEDINFO first, yet closeRewarded is heard before complete. Matching is
    // case-sensitive, so the lower-case notice raises nothing.
    const struct {
        const char* notice;
        std::vector<std::string> heard;
    } cases[] = {
        {"LOADEDINTER", {"loadInter"}},
        {"x:REWARDAPPROVEDINFO;HIDDENREWARDED", {"closeRewarded", "complete"}},
        {"LOADREWARDEDFAILED LOADINTERFAILED", {"failInter", "failRewarded"}},
        {"hiddeninter", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        heard.clear();
        g.SendMessage("onAppLovinEventReceived", Value(std::string(c.notice)));
        EXPECT_EQ(heard, c.heard);
        // The notice must be the last line logged, which also holds for the one that matches no
        // list.
        EXPECT_EQ(log.lines().back().text, c.notice) << "every notice is logged";
    }
}

TEST_F(AdvertNetworksTest, APauseReachesTheVideoNetworkOnlyWhileItsManagerIsEnabled) {
    MnVungle& manager = GameObject::Create("Video").AddComponent<MnVungle>();
    // The manager logs its start-up line by the end of this first frame.
    world.Frame();
    EXPECT_TRUE(log.Has(LogType::Log, "Init MnVungle"));
    auto& network = Publisher::VideoNetwork::Current();
    manager.SetEnabled(false);
    manager.OnApplicationPause(true);
    EXPECT_FALSE(network.Paused());
    manager.SetEnabled(true);
    manager.OnApplicationPause(true);
    EXPECT_TRUE(network.Paused());
    manager.OnApplicationPause(false);
    EXPECT_FALSE(network.Paused());
}

}  // namespace
}  // namespace Quarn::Advert
