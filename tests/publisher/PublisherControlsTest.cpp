// The controls that the publisher's activity shows or hides, answered by the desktop's stand-in
// activity with the value each control offers.
#include <gtest/gtest.h>

#include <string>

#include "advertising/PublisherControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace Quarn::Advert {
namespace {

using namespace Engine;
using namespace Engine::Testing;

// Builds publisher controls in a test world and judges them by the log, the label text and whether
// the object stays active. A control sends its request when its object is enabled, and the tests
// look for the outcome of the answer after the next world.Frame(). The answer comes from
// TestValue, so a test that sets one does so while the object is inactive. Lines() counts exact
// log lines, which shows how often a request or click was made.
class PublisherControlsTest : public WorldTest {
protected:
    int Lines(const std::string& text) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.text == text ? 1 : 0;
        return n;
    }
};

TEST_F(PublisherControlsTest, TheMailLabelShowsTheAnsweredAddressOrHidesOnMinusOne) {
    GameObject& shown = GameObject::Create("Mail");
    Text& label = GameObject::Create("Label").AddComponent<Text>();
    label.gameObject().transform().SetParent(&shown.transform());
    Button& button = shown.AddComponent<Button>();
    // The component is added to an inactive object so that TestValue is set before enabling sends
    // the request. On an active object the request would go out with the default value.
    EmailManager& mail = [&]() -> EmailManager& {
        shown.SetActive(false);
        EmailManager& m = shown.AddComponent<EmailManager>();
        m.TestValue = "help";
        shown.SetActive(true);
        return m;
    }();
    EXPECT_TRUE(
        log.Has(LogType::Log, "Publisher activity: SetEmail(\"Mail\", \"setEmail\", \"help\")"));
    EXPECT_FALSE(button.enabled()) << "the label is not clickable";
    world.Frame();
    EXPECT_EQ(label.text(), "客服邮箱：help" + mail.domain);
    EXPECT_TRUE(shown.activeSelf());

    GameObject& hidden = GameObject::Create("Mail2");
    GameObject::Create("Label2").AddComponent<Text>().gameObject().transform().SetParent(
        &hidden.transform());
    // TestValue keeps its default here and the object is already active, so the request goes out
    // at once and the next frame must hide the object.
    hidden.AddComponent<EmailManager>();
    world.Frame();
    EXPECT_TRUE(log.Has(LogType::Log, "隐藏Mail2"));
    EXPECT_FALSE(hidden.activeSelf());

    // Without its label the answer has nowhere to go.
    GameObject& bare = GameObject::Create("Mail3");
    bare.SetActive(false);
    bare.AddComponent<EmailManager>().TestValue = "x";
    bare.SetActive(true);
    world.Frame();
    EXPECT_TRUE(log.Contains(LogType::Error, "EmailManager on \"Mail3\": no label"));
}

TEST_F(PublisherControlsTest, AButtonAsksAtEveryEnablingAndTakesItsClickHandlerOnce) {
    for (const char* type : {"MoreGameManager", "PolicyManager"}) {
        SCOPED_TRACE(type);
        const bool more = std::string(type) == "MoreGameManager";
        GameObject& g = GameObject::Create(more ? "More" : "Policy");
        Button& button = g.AddComponent<Button>();
        g.SetActive(false);
        // The cast gives both branches of the conditional one type, the shared base
        // PublisherButton.
        PublisherButton& control =
            more ? static_cast<PublisherButton&>(g.AddComponent<MoreGameManager>())
                 : g.AddComponent<PolicyManager>();
        control.TestValue = "1";
        // Three enablings must give three requests. The fourth, below, comes after the count.
        for (int i = 0; i < 3; ++i) {
            g.SetActive(true);
            g.SetActive(false);
        }
        const std::string ask =
            more ? "Publisher activity: SetMoreGame(\"More\", \"setMoreGame\", \"1\")"
                 : "Publisher activity: SetPolicy(\"Policy\", \"setPolicy\", \"1\")";
        EXPECT_EQ(Lines(ask), 3);
        g.SetActive(true);
        // A handler added at every enabling would answer this one click with four lines.
        button.onClick.Raise();
        EXPECT_EQ(Lines(more ? "Publisher activity: MoreGame()" : "Publisher activity: Policy()"),
                  1);
        world.Frame();
        EXPECT_TRUE(g.activeSelf()) << "any answer but -1 leaves it shown";
    }
    GameObject& g = GameObject::Create("NoButton");
    g.AddComponent<PolicyManager>();
    EXPECT_TRUE(log.Contains(LogType::Error, "PolicyManager on \"NoButton\": no button"));
    // The missing button is reported, yet the answer must still hide the object.
    world.Frame();
    EXPECT_TRUE(log.Has(LogType::Log, "隐藏NoButton"));
}

}  // namespace
}  // namespace Quarn::Advert
