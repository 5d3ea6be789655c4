// The match relays' registration: with workDisabled from wake to destruction, disabled or not;
// without it while enabled. The relays, the tile and the match controls load from scene data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "online/ButtonTurnMatch.h"
#include "online/MatchRelays.h"
#include "online/OnlineProfileUI.h"
#include "support/WorldFixture.h"

namespace Quarn::SceneEvents {
namespace {

using namespace Engine;

// Stands in for a real relay: it records the order of the calls that the base class makes.
struct RecordingRelay : OnBaseRegister {
    // Static, so the calls can still be read once the relay itself has been destroyed.
    static inline std::vector<std::string> calls;
    void Register(bool value) override { calls.push_back(value ? "register" : "unregister"); }
};

class MatchRelaysTest : public Engine::Testing::WorldTest {
protected:
    // The list outlives each test, so it is emptied before the next one adds to it.
    MatchRelaysTest() { RecordingRelay::calls.clear(); }
    std::vector<std::string>& calls = RecordingRelay::calls;
};

// Each expected list is the whole history so far, not just the newest call, so a repeated
// registration shows up as an extra entry.
TEST_F(MatchRelaysTest, RegistrationFollowsWorkDisabled) {
    struct Case {
        bool workDisabled;
        std::vector<std::string> afterWake, afterDisable, afterEnable, afterDestroy;
    };
    // With workDisabled the relay registers once at waking and unregisters once at destruction.
    // Without it, disabling and enabling add a pair between: register, unregister, register,
    // unregister.
    const Case cases[] = {
        {true, {"register"}, {"register"}, {"register"}, {"register", "unregister"}},
        {false,
         {"register"},
         {"register", "unregister"},
         {"register", "unregister", "register"},
         {"register", "unregister", "register", "unregister"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workDisabled);
        calls.clear();
        GameObject& object = GameObject::Create("Relay");
        // The object is inactive while the component is added, so workDisabled is set before the
        // relay wakes and registers.
        object.SetActive(false);
        auto& relay = object.AddComponent<RecordingRelay>();
        relay.workDisabled = c.workDisabled;
        object.SetActive(true);
        EXPECT_EQ(calls, c.afterWake);
        EXPECT_TRUE(relay.IsRegistered());
        object.SetActive(false);
        EXPECT_EQ(calls, c.afterDisable);
        // After disabling, the two kinds differ: the relay is still registered exactly when
        // workDisabled is true.
        EXPECT_EQ(relay.IsRegistered(), c.workDisabled);
        object.SetActive(true);
        EXPECT_EQ(calls, c.afterEnable);
        // The relay reference is dead from here on, so only the static list is read afterwards.
        DestroyImmediate(object);
        EXPECT_EQ(calls, c.afterDestroy);
    }

    // By request, only where the state changes.
    calls.clear();
    // A request for the state already held adds no call: the second false in a row leaves no
    // trace, and waking and the four requests together give three calls.
    GameObject& object = GameObject::Create("Asked");
    auto& relay = object.AddComponent<RecordingRelay>();
    relay.RegisterBase(true);
    relay.RegisterBase(false);
    relay.RegisterBase(false);
    relay.RegisterBase(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"register", "unregister", "register"}));
}

TEST_F(MatchRelaysTest, TheRelaysTileAndControlsLoadFromSceneData) {
    const char* relays[] = {"OnInvitationAccept", "OnMatchStart", "OnMatchFinish",
                            "OnMatchLeave",       "OnMatchClear", "OnTurnStart",
                            "OnTurnYour",         "OnTurnOther",  "OnTurnEnd"};
    // Each piece ends in a comma, which is valid JSON only because one more component, the plain
    // OnMatchStart, follows them in the array.
    std::string components;
    for (const char* type : relays) {
        components += std::string(R"({"type": ")") + type +
                      R"(", "variant": 7, "workDisabled": false, "onCondition": []},)";
    }
    // The last relay gives no fields, so it shows the defaults, whereas the nine before it set
    // variant 7 and workDisabled false.
    const auto roots = LoadText(R"({"objects": [
  {"name": "Relays", "components": [)" +
                                components +
                                R"({"type": "OnMatchStart"}]},
  {"name": "Tile", "components": [{"type": "OnlineProfileUI", "index": 2,
      "nick": "Tile/Nick", "score": "Tile/Score", "image": "Tile/Photo"}],
   "children": [{"name": "Nick", "components": [{"type": "Text"}]},
                {"name": "Score", "components": [{"type": "Text"}]},
                {"name": "Photo", "components": [{"type": "Image"}]}]},
  {"name": "Controls", "components": [{"type": "ButtonTurnMatch", "maxOpponent": 3},
      {"type": "ButtonInbox"}, {"type": "xTurnMatch"}]}]})");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // Collected through their common base, in the order of the scene data; the index checks below
    // depend on that order.
    std::vector<MatchRelay*> loaded;
    roots[0]->GetComponents(loaded);
    // Nine named relays and the plain one make ten. The assertion is fatal because the loop
    // indexes into the list.
    ASSERT_EQ(loaded.size(), std::size(relays) + 1);
    for (std::size_t i = 0; i < std::size(relays); ++i) {
        EXPECT_EQ(loaded[i]->variant, 7u);
        EXPECT_FALSE(loaded[i]->workDisabled);
        EXPECT_TRUE(loaded[i]->IsRegistered()) << "enabled";
    }
    // The casts on both ends of the list show that the type names produced their own classes and
    // not just some relay.
    EXPECT_TRUE(dynamic_cast<OnInvitationAccept*>(loaded.front()));
    EXPECT_TRUE(dynamic_cast<OnTurnEnd*>(loaded[std::size(relays) - 1]));
    auto* plain = dynamic_cast<OnMatchStart*>(loaded.back());
    ASSERT_TRUE(plain);
    // The defaults, with no field given: variant 0 and listening while disabled.
    EXPECT_EQ(plain->variant, 0u);
    EXPECT_TRUE(plain->workDisabled);
    // One switch for both kinds: the plain relay stays registered, and the first one, loaded with
    // workDisabled false, drops out.
    roots[0]->SetActive(false);
    EXPECT_TRUE(plain->IsRegistered()) << "listens while disabled";
    EXPECT_FALSE(loaded.front()->IsRegistered());

    auto* tile = roots[1]->GetComponent<OnlineProfileUI>();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->index, 2);
    // The paths in the data start at the tile's own root object and must each resolve to the
    // widget of the child they name.
    EXPECT_TRUE(tile->nick.Get() && tile->score.Get() && tile->image.Get());
    tile->OnRefresh();  // no participant yet: nothing to show, and no fault

    auto* start = roots[2]->GetComponent<ButtonTurnMatch>();
    ASSERT_TRUE(start);
    // Only maxOpponent was given, so variant and minOpponent show their defaults of 1.
    EXPECT_EQ(start->variant, 1u);
    EXPECT_EQ(start->minOpponent, 1u);
    EXPECT_EQ(start->maxOpponent, 3u);
}

}  // namespace
}  // namespace Quarn::SceneEvents
