/*
 * Follows the showcase list from download to display. Waking MnShowcase fetches an XML document
 * whose address comes from the id table, appends its entries to a static list, drops one entry of
 * this app and announces the load through onLoad. Tiles then read the list by index, set their
 * text and link, and have their slots download the pictures. Because the list, the loaded flag and
 * the event are static, the fixtures reset them and unsubscribe around each test. The last test
 * covers a separate component that logs rows of comma-separated text.
 */
#include <gtest/gtest.h>

#include "engine/image/Sprite.h"
#include "engine/platform/Application.h"
#include "services/MnShowcase.h"
#include "services/xEmpty.h"
#include "support/ServicesFixture.h"

namespace Quarn::Testing {
namespace {
using Engine::LogType;
using Tarnwick::InfoShowcase;

// Anything in more follows the key inside the same entry, so a test can add or repeat fields.
std::string InfoOf(const std::string& key, const std::string& more = "") {
    return "<Info><key>" + key + "</key>" + more + "</Info>";
}

class MnShowcaseTest : public ServicesTest {
protected:
    // The list and the flag are static and would otherwise carry over from the test before.
    MnShowcaseTest() {
        MnShowcase::list.clear();
        MnShowcase::isLoad = false;
        MnShowcase::onLoad.Add(this, [this] { ++loads; });
    }
    ~MnShowcaseTest() override { MnShowcase::onLoad.Remove(this); }
    // The id table is written before the manager exists, because that is where it finds the
    // address. After the last download ends, two more frames give the result time to be handled.
    void Wake(const std::string& path) {
        WriteIds({{"MnShowcase", http.Url(path)}});
        Engine::GameObject::Create("Showcase").AddComponent<MnShowcase>();
        RunUntil([] { return Engine::Download::Running() == 0; });
        world.Run(2);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        // Reading with at makes an entry without a key fail the test instead of adding an empty
        // one.
        for (const auto& e : MnShowcase::list) keys.push_back(e.at("key"));
        return keys;
    }
    int loads = 0;
};

TEST_F(MnShowcaseTest, TheListLeavesOutThisAppOnceAndALaterFieldWins) {
    // This app appears twice in four entries and only the first is dropped, so one of them is
    // still expected at the end. The repeated url field checks that the later value replaces the
    // earlier.
    http.Text("/showcase", "<Apps>" + InfoOf("com.a", "<url>old</url><url>new</url>") +
                               InfoOf("com.quarn.tarnwick") + InfoOf("com.b") +
                               InfoOf("com.quarn.tarnwick") + "</Apps>");
    // The relay exists before the manager wakes, so it hears the event itself and does not depend
    // on the loaded flag.
    auto& relay =
        Engine::GameObject::Create("Relay").AddComponent<Tool::EventEngine::OnShowcaseLoad>();
    int relayed = 0;
    relay.onCondition.AddListener(this, [&] { ++relayed; });
    Wake("/showcase");
    EXPECT_EQ(Keys(), (std::vector<std::string>{"com.a", "com.b", "com.quarn.tarnwick"}));
    EXPECT_EQ(MnShowcase::list[0].at("url"), "new");
    EXPECT_TRUE(MnShowcase::isLoad);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(relayed, 1);
    relay.onCondition.RemoveListener(this);

    // The manager of a later level fetches again and appends.
    Engine::Destroy(*world.Find("Showcase"));
    // Gives the destruction a frame to take effect before the next manager is created.
    world.Frame();
    Engine::GameObject::Create("Again").AddComponent<MnShowcase>();
    // Waits for the second announcement. Three old entries and four new ones make seven; the one
    // removed is the third, left over from the first load, so both new entries of this app stay
    // and six remain.
    RunUntil([&] { return loads == 2; });
    // Four appended; the first entry of this app in the whole list goes.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"com.a", "com.b", "com.a", "com.quarn.tarnwick",
                                                "com.b", "com.quarn.tarnwick"}));
}

TEST_F(MnShowcaseTest, FaultsKeepWhatCameBeforeAndAnnounceNothing) {
    http.Text("/missing", "", 404);
    // The Info element is never closed, so the document as a whole is rejected and even its key is
    // not used.
    http.Text("/broken", "<Apps><Info><key>x</key></Apps>");
    // This document is well formed, so entries are taken in order until one is unusable: com.a is
    // kept, entry 2 stops the reading and com.b is not reached.
    http.Text("/no-key", "<Apps>" + InfoOf("com.a") + "<Info><url>u</url></Info>" +
                             InfoOf("com.b") + "</Apps>");
    // Loose text makes the entry unusable although a key follows it.
    http.Text("/loose-text", "<Apps>" + InfoOf("com.a") + "<Info>text<key>k</key></Info></Apps>");
    // Three mebibytes of opening brackets check that a large body which is not XML ends in the
    // same warning as a small one.
    http.Text("/not-a-document", std::string(3u << 20, '<'));
    struct Case {
        std::string path;
        std::vector<std::string> keys;
        LogType kind;
        std::string line;
    };
    const Case cases[] = {
        {"/missing", {}, LogType::Error, "HTTP error 404"},
        {"/broken", {}, LogType::Warning, "the showcase: malformed XML at line 1"},
        {"/no-key", {"com.a"}, LogType::Warning, "MnShowcase: entry 2 has no key"},
        {"/loose-text", {"com.a"}, LogType::Warning, "MnShowcase: entry 2 holds text"},
        {"/not-a-document", {}, LogType::Warning, "the showcase: malformed XML"},
    };
    // The log and the list are emptied for each case so that its line and keys are its own. The
    // loaded flag needs no reset, since a case that set it would fail at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        world.Reset();
        log.Clear();
        MnShowcase::list.clear();
        Wake(c.path);
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_FALSE(MnShowcase::isLoad);
        EXPECT_TRUE(log.Contains(c.kind, c.line));
    }
    // Counted over all five cases, so a single announcement from one of them would show here.
    EXPECT_EQ(loads, 0);
}

TEST_F(MnShowcaseTest, AnEmptyListIsAnnouncedButTheRelayStaysQuiet) {
    http.Text("/empty", "<Apps/>");
    Wake("/empty");
    EXPECT_TRUE(MnShowcase::isLoad);
    EXPECT_EQ(loads, 1);
    auto& relay =
        Engine::GameObject::Create("Relay").AddComponent<Tool::EventEngine::OnShowcaseLoad>();
    int relayed = 0;
    relay.onCondition.AddListener(this, [&] { ++relayed; });
    // The relay had already subscribed before the listener was added. Going to sleep and waking
    // makes it subscribe again and look at the loaded state, where an empty list must not count as
    // a load.
    relay.SetAwake(false);
    relay.SetAwake(true);
    EXPECT_EQ(relayed, 0);
    relay.onCondition.RemoveListener(this);
}

class ShowcaseTileTest : public MnShowcaseTest {
protected:
    // Fills the list by hand instead of running a manager, so the tile tests depend only on the
    // static list. The pictures are real PNG data of 4 by 2 pixels, while the fake one has the
    // image type but not the content. The first entry has no pictures and the second has two, one
    // for each slot.
    ShowcaseTileTest() {
        Engine::Texture2D picture(4, 2, false);
        const auto png = picture.EncodeToPNG();
        http.Text("/p0.png", std::string(png.begin(), png.end()), 200, "image/png");
        http.Text("/p1.png", std::string(png.begin(), png.end()), 200, "image/png");
        http.Text("/fake.png", "not a picture", 200, "image/png");
        MnShowcase::list = {
            {{"key", "com.a"}, {"textName", "Alpha"}, {"url", "https://example.com/a"}},
            {{"key", "com.b"},
             {"textName", "Beta"},
             {"url", "market://details?id=com.b"},
             {"image0", http.Url("/p0.png")},
             {"image1", http.Url("/p1.png")}},
        };
        Engine::GameObject& g = Engine::GameObject::Create("Tile");
        tile = &g.AddComponent<InfoShowcase>();
        tile->textName = &g.AddComponent<Engine::Text>();
        tile->openURL = &g.AddComponent<OpenURL>();
        tile->loadSprite = Array<Engine::Handle<WwwLoadSprite>>::New(2);
        for (int i = 0; i < 2; ++i) {
            auto& s = Engine::GameObject::Create("Slot" + std::to_string(i))
                          .AddComponent<WwwLoadSprite>();
            // Records the slot number and the size, such as 0:4x2, so a test can see which slot
            // received what. The index is captured by value because the loop variable is gone when
            // the event fires.
            s.eventSprite.AddListener(this, [this, i](const std::shared_ptr<Engine::Sprite>& sp) {
                sprites.push_back(std::to_string(i) + ":" +
                                  std::to_string(static_cast<int>(sp->rect().width)) + "x" +
                                  std::to_string(static_cast<int>(sp->rect().height)));
                EXPECT_EQ(sp->pivot().x, 0.5f);
            });
            slots.push_back(&s);
            tile->loadSprite[i] = &s;
        }
    }
    // Runs before the base fixture takes the world down, so the raw slot pointers still refer to
    // live components.
    ~ShowcaseTileTest() override {
        for (auto* s : slots) s->eventSprite.RemoveListener(this);
    }
    InfoShowcase* tile = nullptr;
    std::vector<WwwLoadSprite*> slots;
    std::vector<std::string> sprites;
};

TEST_F(ShowcaseTileTest, ATileShowsItsEntryAndLoadsItsPictures) {
    // The index counts from zero, so 1 is the second entry.
    tile->index = 1;
    tile->Setup();
    EXPECT_EQ(tile->textName->text(), "Beta");
    EXPECT_EQ(tile->openURL->url, "market://details?id=com.b");
    ASSERT_TRUE(RunUntil([&] { return sprites.size() == 2; }));
    // The two downloads may finish in either order, so the records are sorted before they are
    // compared.
    std::sort(sprites.begin(), sprites.end());
    EXPECT_EQ(sprites, (std::vector<std::string>{"0:4x2", "1:4x2"}));
}

TEST_F(ShowcaseTileTest, ATilePastTheListOrAnEntryWithoutPicturesLoadsNothing) {
    // With two entries, index 2 is the first one past the end.
    tile->index = 2;
    tile->Setup();
    EXPECT_EQ(tile->textName->text(), "");
    tile->index = 0;
    tile->Setup();  // stops at image0, which the entry lacks
    EXPECT_EQ(tile->textName->text(), "Alpha");
    EXPECT_EQ(Engine::Download::Running(), 0);
}

TEST_F(ShowcaseTileTest, NoPictureNoSprite) {
    // An empty address must not start a download at all.
    slots[0]->Load("");
    EXPECT_EQ(Engine::Download::Running(), 0);
    slots[0]->Load(http.Url("/fake.png"));
    // No reply was set up for this path, so the download itself fails. The warning count of one
    // below belongs to the fake picture alone.
    slots[1]->Load(http.Url("/gone.png"));
    ASSERT_TRUE(RunUntil([] { return Engine::Download::Running() == 0; }));
    // Two more frames let a late sprite event arrive before the list is expected to be empty.
    world.Run(2);
    EXPECT_TRUE(sprites.empty());
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "fake.png is not a picture"));
}

TEST_F(ShowcaseTileTest, TheTileLinkOpensThroughTheCheckedOpener) {
    tile->index = 0;
    tile->Setup();
    // A program that does not exist stands in for the opener, so the address is logged and the
    // start fails without a browser appearing.
    Engine::Application::SetUrlOpener("/nonexistent/opener");
    tile->openURL->Open();
    EXPECT_TRUE(log.Has(LogType::Log, "OpenURL: https://example.com/a"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "could not start /nonexistent/opener"));
    log.Clear();
    // The log was cleared just before, so the refusal can come only from this call.
    tile->openURL->Open("javascript:alert(1)");
    EXPECT_TRUE(log.Contains(LogType::Warning, "OpenURL: refused"));
    // The opener is a static setting that outlasts the test, so it is put back for those that
    // follow.
    Engine::Application::SetUrlOpener("xdg-open");
}

}  // namespace
}  // namespace Quarn::Testing

namespace Quarn::Testing {
namespace {

TEST_F(MnShowcaseTest, TheDiagnosticLogsEachCommaSeparatedRow) {
    // The quoted name holds a comma and must stay one field. The first data row joins to
    // com.aAlpha, the gamecim, and the second to 71.5 because its last three fields are empty.
    http.Text("/list.csv",
              "key,name,linkClick,linkIcon,linkImage\ncom.a,\"Alpha, the game\",c,i,m\n"
              "7,1.5,,,\n");
    http.Text("/gone.csv", "", 500);
    auto& good = Engine::GameObject::Create("Diag").AddComponent<xEmpty>();
    good.url = http.Url("/list.csv");
    auto& bad = Engine::GameObject::Create("Diag2").AddComponent<xEmpty>();
    bad.url = http.Url("/gone.csv");
    // A frame runs first so the downloads can begin; otherwise the wait for none running could end
    // at once.
    world.Frame();
    RunUntil([] { return Engine::Download::Running() == 0; });
    world.Frame();
    EXPECT_TRUE(log.Has(LogType::Log, "Load Ok"));
    EXPECT_TRUE(log.Has(LogType::Log, "com.aAlpha, the gamecim"));
    EXPECT_TRUE(log.Has(LogType::Log, "71.5"));
    EXPECT_TRUE(log.Has(LogType::Log, "LoadXml Fail"));
    // The heading row is not counted, which leaves two.
    EXPECT_EQ(good.List().size(), 2u);
}

}  // namespace
}  // namespace Quarn::Testing
