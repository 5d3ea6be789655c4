/*
 * Checks how a device learns whether it is a test device. Waking MnSystemInfo downloads a list of
 * identifiers and blocks in steps for up to maxSleep milliseconds; a reply that comes later is
 * picked up in a later frame. The answer goes out once through the static onTestDevice event, and
 * the fixture records it with its frame number, so frame 0 means it came during the wake. A failed
 * download answers false, whereas a list that arrives but cannot be read gives no answer.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "services/MnSystemInfo.h"
#include "support/ServicesFixture.h"

namespace Quarn::Testing {
namespace {
using namespace std::chrono_literals;
using Engine::LogType;

class MnSystemInfoTest : public ServicesTest {
protected:
    // The faked identifier is the one the lists are searched for. Storing the frame with each
    // answer lets a test tell a blocking wake from a background one.
    MnSystemInfoTest() {
        Engine::DeviceInfo info;
        info.deviceUniqueIdentifier = "abc123";
        Engine::Device::Override(info);
        MnSystemInfo::onTestDevice.Add(this, [this](bool v) {
            announced.push_back(std::string(v ? "true" : "false") + " at frame " +
                                std::to_string(world.FrameIndex()));
        });
    }
    // Both the event and the device override are static, so they are undone for the tests that
    // follow.
    ~MnSystemInfoTest() override {
        MnSystemInfo::onTestDevice.Remove(this);
        Engine::Device::ResetOverride();
    }
    // The object is built inactive because maxSleep and the scene's flag must be in place when the
    // component wakes. An empty path puts an empty address in the id table, which stands for
    // having no list.
    MnSystemInfo& Wake(const std::string& path, int maxSleep = 2000, bool scene = false) {
        WriteIds({{"MnSystemInfo", path.empty() ? "" : http.Url(path)}});
        Engine::GameObject& g = Engine::GameObject::Create("Info");
        g.SetActive(false);
        auto& info = g.AddComponent<MnSystemInfo>();
        info.maxSleep = maxSleep;
        info.isTestDevice = scene;
        g.SetActive(true);
        return info;
    }
    // Frames until the answer (or the end of the check without one).
    void Settle() {
        RunUntil([] { return Engine::Download::Running() == 0; });
        world.Run(2);
    }
    std::vector<std::string> announced;
};

TEST_F(MnSystemInfoTest, TheListDecidesByExactIdentifier) {
    struct Case {
        std::string list;
        bool test;
    };
    // The comparison is exact, so the same letters in upper case do not match. The last list ends
    // in an Info without an identifier, which does no harm because the match comes before it.
    const Case cases[] = {
        {"<L><Info><idDevice>other</idDevice></Info><Info><idDevice>abc123</idDevice></Info></L>",
         true},
        {"<L><Info><idDevice>ABC123</idDevice></Info></L>", false},
        {"<L/>", false},
        {"<L><Info><idDevice>abc123</idDevice></Info><Info/></L>", true},  // the match comes first
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        world.Reset();
        announced.clear();
        log.Clear();
        // A path of its own for each case keeps one list from being served to another.
        const std::string path = "/devices" + std::to_string(n++);
        http.Text(path, c.list, 200, "text/xml");
        MnSystemInfo& info = Wake(path);
        // Loopback answers within the first step, so the answer comes inside the wake.
        ASSERT_EQ(announced.size(), 1u);
        EXPECT_EQ(announced[0], std::string(c.test ? "true" : "false") + " at frame 0");
        EXPECT_EQ(info.isTestDevice, c.test);
        EXPECT_TRUE(log.Has(LogType::Log, "idDevice: abc123"));
        EXPECT_TRUE(
            log.Has(LogType::Log, std::string("OnTestDevice: ") + (c.test ? "True" : "False")));
    }
}

TEST_F(MnSystemInfoTest, ASlowListIsWaitedForInStepsOfTheWake) {
    // The logged times fit steps of 200 ms: the reply is still missing after 200 and 400, and is
    // found after 600.
    http.Slow("/devices", 500ms, "<L><Info><idDevice>abc123</idDevice></Info></L>");
    MnSystemInfo& info = Wake("/devices");
    EXPECT_TRUE(log.Has(LogType::Log, "sleepTime: 600"));
    EXPECT_EQ(announced, (std::vector<std::string>{"true at frame 0"}));
    EXPECT_TRUE(info.isTestDevice);
}

TEST_F(MnSystemInfoTest, AListLaterThanTheBlockIsWaitedForInTheBackground) {
    http.Slow("/devices", 700ms, "<L><Info><idDevice>abc123</idDevice></Info></L>");
    // The limit is checked between steps, so a limit of 300 ends the block at 400. The reply needs
    // 700 ms and is therefore still under way.
    Wake("/devices", 300);
    EXPECT_TRUE(log.Has(LogType::Log, "sleepTime: 400"));
    EXPECT_TRUE(announced.empty());
    Settle();
    ASSERT_EQ(announced.size(), 1u);
    // The frame depends on how fast frames pass, so only the start of the text is compared.
    EXPECT_EQ(announced[0].rfind("true at frame ", 0), 0u);
}

TEST_F(MnSystemInfoTest, WithoutBlockingTheAnswerComesInALaterFrame) {
    http.Text("/devices", "<L><Info><idDevice>abc123</idDevice></Info></L>");
    // A limit of 0 skips the block entirely, so no sleep time is logged and even an immediate
    // reply waits for a later frame.
    Wake("/devices", 0);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(log.Contains(LogType::Log, "sleepTime: "));
    Settle();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_NE(announced[0], "true at frame 0");
}

TEST_F(MnSystemInfoTest, TheSceneCanSayItWithoutAnyDownload) {
    // The flag set in the scene settles the answer before the list is asked for, so no download is
    // running afterwards.
    Wake("/devices", 2000, true);
    EXPECT_EQ(announced, (std::vector<std::string>{"true at frame 0"}));
    EXPECT_EQ(Engine::Download::Running(), 0);
    EXPECT_FALSE(log.Contains(LogType::Log, "sleepTime: "));
}

TEST_F(MnSystemInfoTest, FailuresAnswerFalseOrNothing) {
    http.Text("/missing", "gone", 404);
    http.Text("/fault", "fault", 500);
    // The path redirects to itself, so the client has to give up after its limit of five.
    http.server().Get("/loop", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/loop");
    });
    http.Text("/broken", "<L><Info><idDevice>abc123</idDevice></L>");
    http.Text("/no-id", "<L><Info/><Info><idDevice>abc123</idDevice></Info></L>");
    // A hundred thousand nested elements check that reading a deep document does not exhaust the
    // stack, and that an Info is found at any depth.
    std::string deep;
    for (int i = 0; i < 100'000; ++i) deep += "<a>";
    deep += "<Info><idDevice>abc123</idDevice></Info>";
    for (int i = 0; i < 100'000; ++i) deep += "</a>";
    http.Text("/deep", deep);
    http.server().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // Offers 100 MiB of spaces in pieces of 64 KiB, far past the 8388608 bytes (8 MiB) that
        // are accepted. Returning the result of the write lets the server stop once the client has
        // hung up.
        res.set_content_provider(100u << 20, "text/xml",
                                 [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                     static const std::string chunk(64u << 10, ' ');
                                     return sink.write(chunk.data(), chunk.size());
                                 });
    });
    struct Case {
        std::string path;
        std::vector<std::string> answer;
        LogType kind;
        std::string line;
    };
    // An empty answer list means that no event may fire at all. In the no-id case the incomplete
    // Info comes before the matching one, so the reading ends before the match is seen.
    const Case cases[] = {
        {"/missing", {"false at frame 0"}, LogType::Error, "HTTP error 404"},
        {"/fault", {"false at frame 0"}, LogType::Error, "HTTP error 500"},
        {"/loop", {"false at frame 0"}, LogType::Error, "Maximum (5) redirects followed"},
        {"/huge",
         {"false at frame 0"},
         LogType::Error,
         "the response is larger than 8388608 bytes"},
        {"/broken", {}, LogType::Warning, "the test-device list: malformed XML at line 1"},
        {"/no-id", {}, LogType::Warning, "MnSystemInfo: an Info without idDevice ends the list"},
        {"/deep", {"true at frame 0"}, LogType::Log, "OnTestDevice: True"},
        {"",
         {"false at frame 0"},
         LogType::Log,
         "MnSystemInfo: the id table names no test-device list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        world.Reset();
        announced.clear();
        log.Clear();
        Wake(c.path);
        // Runs on even when the answer came during the wake, so that a second announcement would
        // be noticed.
        Settle();
        EXPECT_EQ(announced, c.answer);
        EXPECT_TRUE(log.Contains(c.kind, c.line));
    }
    // Refused connections too.
    world.Reset();
    announced.clear();
    WriteIds({{"MnSystemInfo", "http://127.0.0.1:1/devices"}});
    // Created directly instead of through Wake, so the component's own maxSleep applies; an answer
    // at frame 0 shows that it blocks by default.
    Engine::GameObject::Create("Info").AddComponent<MnSystemInfo>();
    Settle();
    EXPECT_EQ(announced, (std::vector<std::string>{"false at frame 0"}));
}

TEST_F(MnSystemInfoTest, TheRelayReadsTheAnswerWhenItSubscribesAndHearsItLater) {
    http.Slow("/devices", 300ms, "<L><Info><idDevice>abc123</idDevice></Info></L>");
    Wake("/devices", 0);
    auto& relay =
        Engine::GameObject::Create("Relay").AddComponent<Tool::EventEngine::OnTestDevice>();
    std::vector<std::string> got;
    relay.onCondition.AddListener(this, [&](bool v) { got.push_back(v ? "true" : "false"); });
    relay.onTrue.AddListener(this, [&] { got.push_back("onTrue"); });
    // The relay was subscribed before its listeners were added, so it is put to sleep and woken to
    // make it report again.
    relay.SetAwake(false);
    relay.SetAwake(true);  // subscribes again, reading the flag
    // The reply is still under way, so the flag reads false, and a false answer does not raise
    // onTrue.
    EXPECT_EQ(got, (std::vector<std::string>{"false"}));
    Settle();
    EXPECT_EQ(got, (std::vector<std::string>{"false", "true", "onTrue"}));
    relay.onCondition.RemoveListener(this);
    relay.onTrue.RemoveListener(this);
}

}  // namespace
}  // namespace Quarn::Testing
