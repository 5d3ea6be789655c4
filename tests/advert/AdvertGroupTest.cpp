// The advert groups: the order document fetched from a loopback server, the rotation through the
// loaded units, and what a hostile document leaves in force.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "advertising/AdvertBase.h"
#include "advertising/xAdvert.h"
#include "engine/net/Download.h"
#include "services/MnIdPlatform.h"
#include "support/HttpServer.h"
#include "support/WorldFixture.h"

namespace Quarn::Advert {
namespace {

using namespace Engine;
using namespace Engine::Testing;
using namespace std::chrono_literals;

// Loads only when the test says so; records every load request by slot.
struct ManualUnit : AdvertBase {
    std::vector<int>* requests = nullptr;
    int slot = 0;
    int shown = 0;
    void Loaded() { SetLoadedBase(true); }
    void Close() { OnCloseBase(); }

protected:
    // Only notes the request and leaves the unit unloaded, so the test decides through Loaded()
    // when, or whether, a load completes.
    void Load() override {
        if (requests) requests->push_back(slot);
    }
    void Show() override { ++shown; }
};

class AdvertGroupTest : public WorldTest {
protected:
    // Runs before the members are destroyed, so downloads are shut down while the server and the
    // request list still exist.
    ~AdvertGroupTest() override { Download::Shutdown(); }

    // A group of `n` manual units with the scene order given, fetching from `url`.
    xAdvert& Group(int n, std::vector<std::uint8_t> order, const std::string& url) {
        // The entry's name must equal group.key below. An empty url is how a test gives the group
        // no document to fetch.
        MnIdPlatform::infoIdPlatform["AdvertOrder"] = url;
        GameObject& g = GameObject::Create("Group");
        xAdvert& group = g.AddComponent<xAdvert>();
        group.key = "AdvertOrder";
        group.indexOrder = std::move(order);
        // Short enough that the 3 s answer of "/slow" times out, and that a repeated try still
        // fits well within the 10 s of RunUntilFirstLoad.
        group.downloadTimeout = 0.3f;
        group.advert = Array<Handle<AdvertBase>>::New(static_cast<std::size_t>(n));
        units.clear();
        for (int i = 0; i < n; ++i) {
            ManualUnit& u = g.AddComponent<ManualUnit>();
            u.key = "Unit" + std::to_string(i);
            u.slot = i;
            u.requests = &requests;
            // Unit i sits in slot i, so the numbers in `requests` can be compared directly with
            // the group's order.
            group.advert[i] = &u;
            units.push_back(&u);
        }
        return group;
    }

    // Frames until the group's first load has been asked for (its document applied or given
    // up on), or 10 s.
    void RunUntilFirstLoad(const xAdvert& group) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        world.Frame();  // the units' own first loads
        // Taken after the units' own loads, so that only a further request, the group's, ends the
        // wait.
        const std::size_t before = requests.size();
        // The limit on TryCount() ends the wait early if the group goes on to a third try; the
        // deadline covers a group that never asks at all.
        while (requests.size() == before && std::chrono::steady_clock::now() < end &&
               group.TryCount() <= 2) {
            world.Frame();
            std::this_thread::sleep_for(1ms);
        }
        world.Frame();
    }

    // Slots in the order their loads were asked for, over all units. Group() does not clear it, so
    // a test that builds several groups must.
    std::vector<int> requests;
    std::vector<ManualUnit*> units;
    HttpServer http;
};

TEST_F(AdvertGroupTest, TheDocumentsOrderLoadsItsFirstSlotAndTheGroupRotatesThroughIt) {
    // The handler runs on a server thread, so its writes to `queries` are locked.
    std::mutex m;
    std::vector<std::string> queries;
    http.server().Get("/order", [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(m);
            queries.push_back(req.get_param_value("p"));
        }
        res.set_content(
            "<r><DEFAULT><v>2</v><v> 0 </v><v>1</v></DEFAULT>"
            "<DEFAULT><v>1</v></DEFAULT></r>",
            "text/xml");
    });
    // The URL already carries a query; the handler reads back "p", which the group has to add to
    // it without breaking it.
    xAdvert& group = Group(3, {0, 1}, http.Url("/order?game=1"));
    RunUntilFirstLoad(group);
    EXPECT_EQ(group.indexOrder, (std::vector<std::uint8_t>{2, 0, 1})) << "the first DEFAULT only";
    EXPECT_EQ(group.TryCount(), 1);
    ASSERT_EQ(queries.size(), 1u);
    const int stamp = std::stoi(queries[0]);
    EXPECT_GE(stamp, 1);
    EXPECT_LT(stamp, 1000000);
    EXPECT_EQ(requests, (std::vector<int>{0, 1, 2, 2})) << "each unit at its start, then slot 2";

    // The order is {2, 0, 1}, so the cursor starts on slot 2. Closing that unit moves the cursor
    // on to slot 0, which is why 0 is requested ahead of 2.
    units[2]->Loaded();
    EXPECT_TRUE(group.TryShow());
    EXPECT_EQ(units[2]->shown, 1);
    requests.clear();
    units[2]->Close();
    EXPECT_EQ(requests, (std::vector<int>{0, 2})) << "the next slot, then the closed unit";

    // Nothing loaded: every unit of the order is asked once and the cursor comes back.
    requests.clear();
    // From slot 0 the walk asks slot 1, wraps round to slot 2 and ends on slot 0 again.
    EXPECT_FALSE(group.TryShow());
    EXPECT_EQ(requests, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(group.IndexCurrent(), 0);
    // Slot 0 is still not loaded here, so the show has to pass over it to reach slot 1.
    units[1]->Loaded();
    EXPECT_TRUE(group.TryShow());
    EXPECT_EQ(units[1]->shown, 1);
    // Finding nothing loaded is an ordinary outcome, reported by the return value alone.
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

// Whatever the document says, the group is left with an order of slots it holds.
TEST_F(AdvertGroupTest, AHostileDocumentLeavesTheScenesOrderInForce) {
    // Three units make 0 to 2 the valid slots. 256 is there because cut down to a byte it would
    // become 0, a valid slot, and "1x" because a lenient parse would read it as 1.
    http.Text("/beyond", "<r><DEFAULT><v>5</v></DEFAULT></r>");
    http.Text("/256", "<r><DEFAULT><v>256</v></DEFAULT></r>");
    http.Text("/negative", "<r><DEFAULT><v>-1</v></DEFAULT></r>");
    http.Text("/text", "<r><DEFAULT><v>one</v><v>1x</v></DEFAULT></r>");
    http.Text("/empty", "<r><DEFAULT/></r>");
    http.Text("/none", "<r><ORDER><v>0</v></ORDER></r>");
    http.Text("/malformed", "<r><DEFAULT><v>0</v></DEFAULT>");
    // Ten MiB of blanks in a well-formed document. Its slot 0 is valid, as in "/slow", so an order
    // of {0} would reveal that the document had been applied.
    http.Text("/huge", "<r><DEFAULT>" + std::string(10u << 20, ' ') + "<v>0</v></DEFAULT></r>");
    http.Slow("/slow", 3s, "<r><DEFAULT><v>0</v></DEFAULT></r>");
    http.Text("/partly", "<r><DEFAULT><v>9</v><v>0</v><v>x</v></DEFAULT></r>");
    // The warnings add up as one for each refused value and one more if DEFAULT yields no slot:
    // "/text" has 2 + 1, "/partly" 2 + 0. A document that cannot be fetched or parsed takes two
    // tries and two warnings; no URL takes two tries and no warning. "/missing" has no handler on
    // the server.
    const struct {
        const char* path;  // nullptr: no URL at all
        std::vector<std::uint8_t> order;
        int tries;
        int warnings;
    } cases[] = {
        {"/beyond", {1, 2}, 1, 2},    {"/256", {1, 2}, 1, 2},   {"/negative", {1, 2}, 1, 2},
        {"/text", {1, 2}, 1, 3},      {"/empty", {1, 2}, 1, 1}, {"/none", {1, 2}, 1, 0},
        {"/malformed", {1, 2}, 2, 2}, {"/huge", {1, 2}, 2, 2},  {"/slow", {1, 2}, 2, 2},
        {"/missing", {1, 2}, 2, 2},   {nullptr, {1, 2}, 2, 0},  {"/partly", {0}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "no URL");
        const std::size_t first = log.lines().size();
        xAdvert& group = Group(3, {1, 2}, c.path ? http.Url(std::string(c.path) + "?g=1") : "");
        RunUntilFirstLoad(group);
        EXPECT_EQ(group.indexOrder, c.order);
        EXPECT_EQ(group.TryCount(), c.tries);
        ASSERT_FALSE(requests.empty());
        // The units' own loads end with slot 2, so a last request for 1, or for 0 with "/partly",
        // must be the group's.
        EXPECT_EQ(requests.back(), c.order.front()) << "the first load is the order's first slot";
        int warnings = 0;
        for (std::size_t i = first; i < log.lines().size(); ++i)
            warnings += log.lines()[i].type == LogType::Warning ? 1 : 0;
        EXPECT_EQ(warnings, c.warnings);
        // Showing still works along the order.
        units[c.order.front()]->Loaded();
        EXPECT_TRUE(group.TryShow());
        Destroy(group.gameObject());
        world.Frame();
        // Cleared after the frame that follows Destroy, so that no request of this case can
        // satisfy the checks of the next.
        requests.clear();
    }
}

TEST_F(AdvertGroupTest, NothingToShowIsOneWarningAndNoCrash) {
    xAdvert& group = Group(2, {0, 1}, "");
    // The slot stays in the array but holds nothing, which is a different case from an index out
    // of range.
    group.advert[1] = nullptr;
    world.Frame();
    const struct {
        const char* what;
        // The cases share one group, and the last two strip it of its order and units, so they
        // must stay at the end. Lambdas without captures convert to this plain function pointer.
        bool (*call)(xAdvert&);
    } cases[] = {
        {"slot 5", [](xAdvert& g) { return g.ShowSlot(5); }},
        {"slot -1", [](xAdvert& g) { return g.ShowSlot(-1); }},
        {"an empty slot", [](xAdvert& g) { return g.ShowSlot(1); }},
        {"an empty order",
         [](xAdvert& g) {
             g.indexOrder.clear();
             return g.TryShow();
         }},
        {"no units",
         [](xAdvert& g) {
             g.advert = nullptr;
             return g.TryShow();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = log.Count(LogType::Warning);
        EXPECT_FALSE(c.call(group));
        // Exactly one more: a silent refusal fails as well as a repeated warning.
        EXPECT_EQ(log.Count(LogType::Warning), before + 1);
    }
    // Slot 0 did hold a unit, so this shows that no bad request fell back on it.
    EXPECT_EQ(units[0]->shown, 0);
}

TEST_F(AdvertGroupTest, ADisabledGroupShowsNothing) {
    xAdvert& group = Group(1, {0}, "");
    world.Frame();
    // With its unit loaded the group would have something to show, so the refusal below comes from
    // the group being disabled.
    units[0]->Loaded();
    group.SetEnabled(false);
    EXPECT_FALSE(group.TryShow());
    EXPECT_EQ(units[0]->shown, 0);
}

// One shown empty unit, nobody listening: a show, a close and a new load, and no reward.
TEST_F(AdvertGroupTest, AnEmptyUnitClosesAtOnceAndLoadsAgain) {
    GameObject& g = GameObject::Create("Empty");
    AdvertEmpty& unit = g.AddComponent<AdvertEmpty>();
    unit.key = "E";
    world.Frame();
    ASSERT_TRUE(unit.isLoaded);
    const std::size_t first = log.lines().size();
    // No frame runs between this call and the check, so the show, the close and the new load must
    // all happen inside it.
    unit.ShowBase();
    std::vector<std::string> lines;
    for (std::size_t i = first; i < log.lines().size(); ++i) lines.push_back(log.lines()[i].text);
    // The whole log since the show is compared, in order, so an extra line such as a reward or a
    // warning fails the test too.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ShowBase: E", "onShow: E", "SetLoadedBase: E: False",
                                        "onClose: E", "LoadBase: E", "SetLoadedBase: E: True"}));
    EXPECT_TRUE(unit.isLoaded);
}

}  // namespace
}  // namespace Quarn::Advert
