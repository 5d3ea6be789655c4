/*
 * Screen views are sent to a local HTTP server here and checked as they arrive, and push
 * registration is checked against ids written to the table. The fixture's server handler stores
 * each request body and picks the status of its reply. A test writes the ids first, then wakes the
 * manager, logs a screen and runs the world until the hits are in. The server and the test share
 * the list of hits, so a mutex guards it.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "core/MnLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "services/MnAnalytics.h"
#include "services/MnOneSignal.h"
#include "services/PushService.h"
#include "support/ServicesFixture.h"

namespace Quarn::Testing {
namespace {
using Engine::LogType;

class AnalyticsTest : public ServicesTest {
protected:
    AnalyticsTest() {
        http.server().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            // httplib runs handlers on its own threads, so the list is locked here and in Hits().
            std::lock_guard lock(mutex);
            hits.push_back(req.body);
            res.status = failing ? 500 : 200;
        });
    }
    // Wakes the manager with its client's object inactive, as the scene holds them.
    MnAnalytics& Wake() {
        Engine::GameObject& clientObject = Engine::GameObject::Create("Client");
        clientObject.SetActive(false);
        auto& client = clientObject.AddComponent<AnalyticsClient>();
        Engine::GameObject& g = Engine::GameObject::Create("Analytics");
        // The object stays inactive until its client is assigned, so the manager does not wake
        // with googleAnalytics still unset.
        g.SetActive(false);
        auto& analytics = g.AddComponent<MnAnalytics>();
        analytics.googleAnalytics = &client;
        g.SetActive(true);
        world.Frame();  // the client starts
        return analytics;
    }
    std::size_t Hits() {
        std::lock_guard lock(mutex);
        return hits.size();
    }

    std::mutex mutex;
    std::vector<std::string> hits;
    // Set this before the first request goes out, since the handler reads it for each reply.
    bool failing = false;
};

TEST_F(AnalyticsTest, AScreenViewIsAMeasurementProtocolHitToTheEndpoint) {
    WriteIds({{"Google-idAnalytics", "UA-1-2"}, {"Google-urlAnalytics", http.Url("/collect")}});
    MnAnalytics& analytics = Wake();
    const AnalyticsClient& client = *analytics.googleAnalytics;
    // One table id fills the tracking codes of all three platforms.
    EXPECT_EQ(client.androidTrackingCode, "UA-1-2");
    EXPECT_EQ(client.IOSTrackingCode, "UA-1-2");
    EXPECT_EQ(client.otherTrackingCode, "UA-1-2");
    EXPECT_EQ(client.bundleIdentifier, "com.quarn.tarnwick");
    EXPECT_EQ(analytics.Version(), Engine::Application::Version() + " Linux");
    EXPECT_TRUE(log.Has(LogType::Log, analytics.Version()));

    Engine::GameObject::Create("Helper").AddComponent<AnalyticsHelper>().LogScreen("Mission_7");
    // Waiting for the download to end as well as for the hit means no request is in flight, so
    // hits can then be read without the lock.
    ASSERT_TRUE(RunUntil([&] { return Hits() == 1 && Engine::Download::Running() == 0; }));
    const std::string& hit = hits[0];
    for (const char* part : {"v=1&", "tid=UA-1-2&", "t=screenview&", "an=Tarnwick&",
                             "aid=com.quarn.tarnwick&", "&cd=Mission_7"}) {
        EXPECT_NE(hit.find(part), std::string::npos) << part << " in " << hit;
    }
    // The version contains a space before "Linux", so it must be encoded before it can be found in
    // the body.
    EXPECT_NE(hit.find("&av=" + FormEncode(analytics.Version()) + "&"), std::string::npos);
    // Every level that comes in is a screen view of its name.
    MnLoader::onScreenView.Raise("Garage Level");
    ASSERT_TRUE(RunUntil([&] { return Hits() == 2; }));
    EXPECT_NE(hits[1].find("&cd=Garage%20Level"), std::string::npos) << hits[1];
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(AnalyticsTest, NoEndpointSendsNothing) {
    WriteIds({{"Google-idAnalytics", "UA-1-2"}, {"Google-urlAnalytics", ""}});
    Wake().LogScreen("Menu");
    // No download is running straight after the call, so there is nothing to wait for.
    EXPECT_EQ(Engine::Download::Running(), 0);
}

TEST_F(AnalyticsTest, AFailedHitIsDroppedAfterOneWarning) {
    failing = true;
    WriteIds({{"Google-idAnalytics", "UA-1-2"}, {"Google-urlAnalytics", http.Url("/collect")}});
    Wake().LogScreen("Menu");
    ASSERT_TRUE(RunUntil([&] { return log.Count(LogType::Warning) == 1; }));
    EXPECT_TRUE(log.Has(LogType::Warning, "Analytics: a screen view was dropped: HTTP error 500"));
    // The world runs on after the warning, so that a second attempt would show up as another hit
    // or a running download.
    world.Run(30);
    EXPECT_EQ(Hits(), 1u);
    EXPECT_EQ(Engine::Download::Running(), 0);
}

TEST_F(AnalyticsTest, PushRegistersWithTheTableIdsAndLogsTheUserIdOnly) {
    WriteIds({{"OneSignal-idApp", "app-1"}, {"OneSignal-idSender", "42"}});
    // Registration is read through static calls, so it is cleared first; the true below then comes
    // from this component and not from earlier state.
    PushService::Reset();
    Engine::GameObject::Create("Push").AddComponent<MnOneSignal>();
    EXPECT_TRUE(PushService::Registered());
    EXPECT_EQ(PushService::AppId(), "app-1");
    EXPECT_EQ(PushService::FocusDisplay(), PushService::Display::Notification);
    const std::string& device = Engine::Device::DeviceUniqueIdentifier();
    EXPECT_TRUE(log.Has(LogType::Log, "Onesignal userID: " + device));
    // The check covers every captured line, not only the one with the user ID.
    for (const auto& l : log.lines()) EXPECT_EQ(l.text.find("local-"), std::string::npos);
}

}  // namespace
}  // namespace Quarn::Testing
