/*
 * Takes the loader through whole level changes and checks the order of what happens: four
 * notifications, the name of the new view and the creation of the new level's objects all append
 * to one list. The fixture writes three small levels, loads the first and subscribes; a test then
 * asks for a change and runs frames until the late notification. The last test covers the relay
 * that passes the pause state on to listeners.
 */
#include <gtest/gtest.h>

#include "core/EventEngine.h"
#include "core/MnLoader.h"
#include "core/MnTime.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {
using namespace Quarn::Engine;
using Tool::EventEngine::OnPaused;

// Outside the fixture, because ArrivalNote writes to it from objects that the loader creates.
std::vector<std::string> seen;

// Notes its creation, so that a test sees when the new level's objects arrive.
struct ArrivalNote : Component {
    void Awake() override { seen.push_back("created " + gameObject().name); }
};
const Registered<ArrivalNote> arrivalRegistered("ArrivalNote");

class MnLoaderTest : public Engine::Testing::WorldTest {
protected:
    MnLoaderTest() {
        seen.clear();
        // The position in this list is the level number: 0 is Boot, 1 is Garage and 2 is Bad.
        WriteContent(
            "build.json",
            R"({"levels": ["levels/Boot.json", "levels/Garage.json", "levels/Bad.json"]})");
        // The loader has to outlive the level it is leaving, so its object is marked to survive.
        // The loading screen is its child and is kept along with it.
        WriteContent("levels/Boot.json", R"({"objects": [
            {"name": "Loader", "components": [{"type": "DontDestroyOnLoad"},
                {"type": "MnTime"}, {"type": "MnLoader", "defaultDelay": 0.05,
                 "refLoadingScreen": "Loader/Screen"}],
             "children": [{"name": "Screen", "active": false}]}]})");
        WriteContent(
            "levels/Garage.json",
            R"({"objects": [{"name": "Garage", "components": [{"type": "ArrivalNote"}]}]})");
        // No component type "Nope" is registered here, so this level cannot be built and stands
        // for a failed load.
        WriteContent("levels/Bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
        Levels::LoadBuildList();
        Levels::LoadNow(0);
        world.Frame();  // the loader's first frame sets the delay
        loader = world.Find("Loader")->GetComponent<MnLoader>();
        screen = world.Find("Loader/Screen");
        // Subscribed after Boot has loaded, so that first load leaves no line in `seen`.
        Follow(MnLoader::onLevelLoadStartEarly, "early");
        Follow(MnLoader::onLevelLoadStart, "start");
        Follow(MnLoader::onLevelLoadFinish, "finish");
        Follow(MnLoader::onLevelLoadFinishLate, "late");
        MnLoader::onScreenView.Add(this, [](const std::string& n) { seen.push_back("view " + n); });
    }
    // The notifications are static and outlive the test, while their callbacks hold a pointer to
    // this fixture. Left in place, they would be called on a dead object by the next test.
    ~MnLoaderTest() override {
        for (auto* n : {&MnLoader::onLevelLoadStartEarly, &MnLoader::onLevelLoadStart,
                        &MnLoader::onLevelLoadFinish, &MnLoader::onLevelLoadFinishLate})
            n->Remove(this);
        MnLoader::onScreenView.Remove(this);
    }
    void Follow(Notification<>& note, std::string what) {
        // The screen and the pause are read when the notification is raised, not when it is
        // followed, so "start (screen) (paused)" records the state at that very moment.
        note.Add(this, [this, what] {
            seen.push_back(what + (screen->activeSelf() ? " (screen)" : "") +
                           (MnTime::isPaused ? " (paused)" : ""));
        });
    }
    // Frames until the late notification (at most two seconds of them).
    void RunChange() {
        // Tests for the prefix, since the line may read "late (screen)" as well as "late".
        for (int i = 0; i < 120 && (seen.empty() || seen.back().rfind("late", 0) != 0); ++i)
            world.Frame();
    }

    MnLoader* loader = nullptr;
    GameObject* screen = nullptr;
};

// The expected list also fixes when the state turns: the screen comes on between early and start,
// and the pause is lifted between finish and late.
TEST_F(MnLoaderTest, AChangeAnnouncesItsFourMomentsInOrderBehindTheLoadingScreen) {
    // Paused beforehand to show that a change goes through during a pause and ends it.
    MnTime::SetPause(true);
    loader->LoadLevel(1, true);
    EXPECT_TRUE(MnLoader::isScreen);
    RunChange();
    EXPECT_EQ(seen, (std::vector<std::string>{"early (paused)", "start (screen) (paused)",
                                              "created Garage", "view Garage",
                                              "finish (screen) (paused)", "late (screen)"}));
    // The late notification still saw the screen, so it is hidden only after that.
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(MnLoader::isScreen);
    EXPECT_FALSE(loader->enabled());
    EXPECT_EQ(MnLoader::loadedLevel, 1);
    EXPECT_EQ(MnLoader::progress, 1.0f);
    for (const char* line : {"LoadLevel: 1", "OnLevelLoadStartEarly", "OnLevelLoadStart",
                             "LevelLoadFinish: 1", "OnLevelLoadFinishLate"}) {
        EXPECT_TRUE(log.Has(LogType::Log, line)) << line;
    }
}

TEST_F(MnLoaderTest, WithoutTheScreenTheMomentsAreTheSameAndTheScreenComesBackNextTime) {
    loader->LoadLevel(1, false);
    // False lasts for this one change; once it is over the flag is true again, so the next change
    // need not ask for the screen.
    EXPECT_FALSE(MnLoader::showDefault);
    RunChange();
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "start", "created Garage", "view Garage",
                                              "finish", "late"}));
    EXPECT_TRUE(MnLoader::showDefault);
    EXPECT_FLOAT_EQ(MnLoader::delay, 0.05f);
}

TEST_F(MnLoaderTest, ASecondChangeAskedInTheSameFrameGivesWayAndOneDuringTheLoadIsIgnored) {
    loader->LoadLevel(1, true);
    loader->LoadLevel(1, true);
    // Each raises the first moment before it shows the screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "early (screen)"}));
    // Stops at the third line, when one of the two changes has started and the level is not yet
    // created.
    for (int i = 0; i < 60 && seen.size() < 3; ++i) world.Frame();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[2], "start (screen)");
    EXPECT_TRUE(log.Has(LogType::Log, "AnotherLoading exists!"));
    log.Clear();
    // A call during a load is dropped before it is logged or raises early, so neither trace may
    // appear.
    loader->LoadLevel(2, true);  // the load is under way
    EXPECT_FALSE(log.Contains(LogType::Log, "LoadLevel: 2"));
    RunChange();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "created Garage"), 1);
    EXPECT_EQ(MnLoader::loadedLevel, 1);
}

// A failed load skips creation, view and finish, but late still comes. Whoever waits for the end
// of a change must use late, as RunChange does.
TEST_F(MnLoaderTest, ALevelThatFailsIsNotAnnouncedButTheScreenGoes) {
    loader->LoadLevel(2, true);
    RunChange();
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "start (screen)", "late (screen)"}));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(world.Find("Loader"), nullptr);
}

// The overload that takes a name raises no notification at all, not even early.
TEST_F(MnLoaderTest, LoadingByNameDoesNothing) {
    loader->LoadLevel(std::string("Garage"), true);
    world.Run(10);
    EXPECT_TRUE(seen.empty());
}

TEST_F(MnLoaderTest, ThePauseRelayRaisesTheStateWhenItSubscribesAndOnEveryChange) {
    MnTime::SetPause(true);
    GameObject& g = GameObject::Create("Relay");
    // The relay raises the state as soon as it subscribes, on activation. It stays inactive until
    // its listeners are in place, or they would miss that first raise.
    g.SetActive(false);
    auto& relay = g.AddComponent<OnPaused>();
    relay.workDisabled = false;
    std::vector<std::string> got;
    relay.onCondition.AddListener(this, [&](bool v) { got.push_back(v ? "true" : "false"); });
    relay.onTrue.AddListener(this, [&] { got.push_back("onTrue"); });
    relay.onFalse.AddListener(this, [&] { got.push_back("onFalse"); });
    g.SetActive(true);
    EXPECT_EQ(got, (std::vector<std::string>{"true", "onTrue"}));
    MnTime::SetPause(false);
    // Two lines for each raise: the state itself, then onTrue or onFalse.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(got.back(), "onFalse");
    relay.SetEnabled(false);  // unsubscribes
    MnTime::SetPause(true);
    EXPECT_EQ(got.size(), 4u);
    relay.SetEnabled(true);  // subscribes again, with the state of now
    EXPECT_EQ(got,
              (std::vector<std::string>{"true", "onTrue", "false", "onFalse", "true", "onTrue"}));
    // With workDisabled set, disabling no longer unsubscribes. The last line was "onTrue", so the
    // "onFalse" below can come only from the new change.
    relay.workDisabled = true;
    relay.SetEnabled(false);  // keeps relaying
    MnTime::SetPause(false);
    EXPECT_EQ(got.back(), "onFalse");
    // The callbacks refer to the local `got`, so they go before it does.
    relay.onCondition.RemoveListener(this);
    relay.onTrue.RemoveListener(this);
    relay.onFalse.RemoveListener(this);
}

}  // namespace
}  // namespace Quarn::Testing
