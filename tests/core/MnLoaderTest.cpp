/*
 * Checks level changes from the request to the last notification, and the relay that passes on the
 * pause state. The fixture writes a small set of levels, starts the first and notes each moment in
 * one shared list, to which the new level's objects add their creation, so a test can compare the
 * whole order at once. Further tests stamp these notes with frame numbers to show that the virtual
 * clock hides how long a worker takes, while on another clock frames go on during the load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/EventEngine.h"
#include "core/MnLoader.h"
#include "core/MnTime.h"
#include "engine/scene/Preload.h"
#include "support/BusyCores.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {
using namespace Quarn::Engine;
using Tool::EventEngine::OnPaused;

// Global because ArrivalNote is created by the level loader and has no way to reach the fixture.
// The fixture's constructor empties it for each test.
std::vector<std::string> seen;

// Notes its creation, so that a test sees when the new level's objects arrive.
struct ArrivalNote : Component {
    void Awake() override { seen.push_back("created " + gameObject().name); }
};
const Registered<ArrivalNote> arrivalRegistered("ArrivalNote");

// Preloading a ".slow" file takes as long as the test says: a level whose models take a while
// to decode, or a worker that a busy machine holds up.
std::atomic<int> slowMilliseconds{0};
// The delay is read when the preload runs, which can be on another thread than the test that sets
// it; hence the atomic.
void LoadSlow(std::string_view) {
    std::this_thread::sleep_for(std::chrono::milliseconds(slowMilliseconds.load()));
}

// Frames of fixed length that do not follow a script, as the wall clock's.
class UnscriptedClock final : public ClockSource {
public:
    double NextFrameSeconds() override { return 1.0 / 60.0; }
};

class MnLoaderTest : public Engine::Testing::WorldTest {
protected:
    // The order matters: the files must exist before the build list is read, and the list before
    // level 0 is loaded. Tests ask for levels by their place in it: 0 is Boot, 1 is Garage and 2
    // is Bad.
    MnLoaderTest() {
        seen.clear();
        WriteContent(
            "build.json",
            R"({"levels": ["levels/Boot.json", "levels/Garage.json", "levels/Bad.json"]})");
        // The loader's object is kept through level changes, and the screen is its child, so the
        // two pointers taken below stay good after Garage has replaced Boot.
        WriteContent("levels/Boot.json", R"({"objects": [
            {"name": "Loader", "components": [{"type": "DontDestroyOnLoad"},
                {"type": "MnTime"}, {"type": "MnLoader", "defaultDelay": 0.05,
                 "refLoadingScreen": "Loader/Screen"}],
             "children": [{"name": "Screen", "active": false}]}]})");
        WriteContent(
            "levels/Garage.json",
            R"({"objects": [{"name": "Garage", "components": [{"type": "ArrivalNote"}]}]})");
        // No component is registered as "Nope", so loading this level fails.
        WriteContent("levels/Bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
        Levels::LoadBuildList();
        Levels::LoadNow(0);
        world.Frame();  // the loader's first frame sets the delay
        loader = world.Find("Loader")->GetComponent<MnLoader>();
        screen = world.Find("Loader/Screen");
        Follow(MnLoader::onLevelLoadStartEarly, "early");
        Follow(MnLoader::onLevelLoadStart, "start");
        Follow(MnLoader::onLevelLoadFinish, "finish");
        Follow(MnLoader::onLevelLoadFinishLate, "late");
        MnLoader::onScreenView.Add(this, [](const std::string& n) { seen.push_back("view " + n); });
    }
    ~MnLoaderTest() override {
        // The notifications are static and outlive the fixture, while the listeners capture it.
        // Left in place, they would be called with a dangling pointer by the next test's change.
        for (auto* n : {&MnLoader::onLevelLoadStartEarly, &MnLoader::onLevelLoadStart,
                        &MnLoader::onLevelLoadFinish, &MnLoader::onLevelLoadFinishLate})
            n->Remove(this);
        MnLoader::onScreenView.Remove(this);
    }
    // The screen and the pause are read when the notification is raised, so each note records the
    // state that a listener would see at that moment.
    void Follow(Notification<>& note, std::string what) {
        note.Add(this, [this, what] {
            seen.push_back(what + (screen->activeSelf() ? " (screen)" : "") +
                           (MnTime::isPaused ? " (paused)" : ""));
        });
    }
    // Frames until the late notification (at most two seconds of them).
    void RunChange() {
        // The search from position 0 tests only the start of the note, so "late (screen)" ends the
        // loop too. A list that already ends with a late note runs no frame, so a second change
        // needs the list cleared first.
        for (int i = 0; i < 120 && (seen.empty() || seen.back().rfind("late", 0) != 0); ++i)
            world.Frame();
    }

    MnLoader* loader = nullptr;
    GameObject* screen = nullptr;
};

TEST_F(MnLoaderTest, AChangeAnnouncesItsFourMomentsInOrderBehindTheLoadingScreen) {
    MnTime::SetPause(true);
    loader->LoadLevel(1, true);
    EXPECT_TRUE(MnLoader::isScreen);
    RunChange();
    // The first moment comes before the screen is shown. The pause lasts through the finish and is
    // gone by the late moment, while the screen is still up then and is hidden only afterwards.
    EXPECT_EQ(seen, (std::vector<std::string>{"early (paused)", "start (screen) (paused)",
                                              "created Garage", "view Garage",
                                              "finish (screen) (paused)", "late (screen)"}));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(MnLoader::isScreen);
    // The loader switches itself off once the change is over.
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
    EXPECT_FALSE(MnLoader::showDefault);
    RunChange();
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "start", "created Garage", "view Garage",
                                              "finish", "late"}));
    // Leaving the screen out holds for one change only; the default and the delay from the level's
    // data are back for the next.
    EXPECT_TRUE(MnLoader::showDefault);
    EXPECT_FLOAT_EQ(MnLoader::delay, 0.05f);
}

TEST_F(MnLoaderTest, ASecondChangeAskedInTheSameFrameGivesWayAndOneDuringTheLoadIsIgnored) {
    loader->LoadLevel(1, true);
    loader->LoadLevel(1, true);
    // Each raises the first moment before it shows the screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "early (screen)"}));
    // The delay of 0.05 s is about three frames of 1/60 s, so 60 frames are ample. The loop stops
    // at the start moment, when the load has just been asked for.
    for (int i = 0; i < 60 && seen.size() < 3; ++i) world.Frame();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[2], "start (screen)");
    EXPECT_TRUE(log.Has(LogType::Log, "AnotherLoading exists!"));
    log.Clear();
    loader->LoadLevel(2, true);  // the load is under way
    // The request is dropped before it is logged, and level 2 would have failed to load, so the
    // change to Garage ends undisturbed.
    EXPECT_FALSE(log.Contains(LogType::Log, "LoadLevel: 2"));
    RunChange();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "created Garage"), 1);
    EXPECT_EQ(MnLoader::loadedLevel, 1);
}

TEST_F(MnLoaderTest, ALevelThatFailsIsNotAnnouncedButTheScreenGoes) {
    loader->LoadLevel(2, true);
    RunChange();
    // Neither the view nor the finish is announced, but the late moment still comes. Listeners
    // that undo something at the end of a change can therefore rely on late, not on finish.
    EXPECT_EQ(seen, (std::vector<std::string>{"early", "start (screen)", "late (screen)"}));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_NE(world.Find("Loader"), nullptr);
}

// One level change as the frames after its request see it: each moment and each log line with
// the number of frames since LoadLevel.
std::vector<std::string> FramedChange(MnLoader& loader, World& world,
                                      Engine::Testing::LogCapture& log) {
    seen.clear();
    log.Clear();
    const std::int64_t asked = Time::frameCount();
    std::vector<std::string> trace;
    std::size_t notes = 0, lines = 0;
    // Adds what is new since the last call, stamped with the frames passed since the request, such
    // as "+0 early". Within one call the moments go before the log lines, whatever their true
    // order inside the frame.
    auto note = [&] {
        const std::string at = "+" + std::to_string(Time::frameCount() - asked) + " ";
        for (; notes < seen.size(); ++notes) trace.push_back(at + seen[notes]);
        for (; lines < log.lines().size(); ++lines) trace.push_back(at + log.lines()[lines].text);
    };
    loader.LoadLevel(1, true);
    // LoadLevel raises the early moment at once, so this call records it at frame 0, before any
    // frame has run.
    note();
    for (int i = 0; i < 120 && (seen.empty() || seen.back().rfind("late", 0) != 0); ++i) {
        world.Frame();
        note();
    }
    return trace;
}

TEST_F(MnLoaderTest, OnTheVirtualClockAChangeEndsAtTheSameFrameHoweverLongItsWorkerTakes) {
    Preload::Register(".slow", LoadSlow);
    // Replaces the fixture's Garage under the same path, so it is still level 1. The tag ends in
    // ".slow", the ending registered above, which brings LoadSlow into the level's preload.
    WriteContent("levels/Garage.json", R"({"objects": [{"name": "Garage", "tag": "Big.slow",
        "components": [{"type": "ArrivalNote"}]}]})");
    slowMilliseconds = 0;
    const std::vector<std::string> first = FramedChange(*loader, world, log);
    ASSERT_FALSE(first.empty());
    // The load is asked for once the delay has passed; its objects come at the end of that
    // frame, and the loader sees it done in the next.
    const auto at = [&](const std::string& what) {
        // Gives the frame stamp of the first line that ends with the text. The space in front
        // keeps a longer line that merely ends the same way from matching within a word.
        for (const std::string& line : first)
            if (line.ends_with(" " + what)) return line.substr(0, line.find(' '));
        return std::string("missing");
    };
    EXPECT_EQ(at("OnLevelLoadStart"), at("created Garage"));
    // std::stoi accepts the leading plus sign, so "+4" reads as 4.
    EXPECT_EQ(std::stoi(at("LevelLoadFinish: 1")), std::stoi(at("created Garage")) + 1);

    // Slower workers, and every core busy besides: the same frames and lines.
    for (int ms : {150, 0, 400}) {
        SCOPED_TRACE(ms);
        BusyCores busy;
        slowMilliseconds = ms;
        // The traces can be compared although the world has moved on, because the notes and the
        // log are cleared and the frames counted anew for each change.
        EXPECT_EQ(FramedChange(*loader, world, log), first);
    }
}

TEST_F(MnLoaderTest, OnTheWallClockFramesGoOnWhileTheWorkerLoads) {
    Preload::Register(".slow", LoadSlow);
    WriteContent("levels/Garage.json", R"({"objects": [{"name": "Garage", "tag": "Big.slow",
        "components": [{"type": "ArrivalNote"}]}]})");
    Time::SetClock(std::make_unique<UnscriptedClock>());
    slowMilliseconds = 300;
    loader->LoadLevel(1, true);
    int framesLoading = 0;
    // Runs out the delay. The loaded level's number changes when the load is asked for, before its
    // objects exist, which leaves the waiting itself to the next loop.
    for (int i = 0; i < 100000 && MnLoader::loadedLevel != 1; ++i) world.Frame();
    ASSERT_EQ(MnLoader::loadedLevel, 1);
    while (std::find(seen.begin(), seen.end(), "created Garage") == seen.end() &&
           framesLoading < 100000) {
        EXPECT_LT(MnLoader::progress, 1.0f);
        EXPECT_TRUE(MnLoader::isScreen);
        world.Frame();
        ++framesLoading;
        // Without the sleep the loop could use up its 100,000 frames before the worker's 300 ms
        // are over. With it there are at most about 300 frames, far above the 10 required.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(framesLoading, 10) << "frames went on behind the loading screen";
    RunChange();
    EXPECT_EQ(seen.back(), "late (screen)");
    // The clock is global, so the virtual one is put back for the tests that follow.
    Time::SetClock(std::make_unique<VirtualClock>());
}

TEST_F(MnLoaderTest, LoadingByNameDoesNothing) {
    loader->LoadLevel(std::string("Garage"), true);
    // Ten frames are about 0.17 s, well past the 0.05 s delay, so a change that was merely waiting
    // would have shown itself.
    world.Run(10);
    EXPECT_TRUE(seen.empty());
}

TEST_F(MnLoaderTest, ThePauseRelayRaisesTheStateWhenItSubscribesAndOnEveryChange) {
    MnTime::SetPause(true);
    GameObject& g = GameObject::Create("Relay");
    // The object is inactive while the relay is set up, so the listeners are in place before the
    // relay subscribes and raises its first state.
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
    // Each state raises two calls, first onCondition with the value and then onTrue or onFalse, so
    // two states make four.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(got.back(), "onFalse");
    relay.SetEnabled(false);  // unsubscribes
    MnTime::SetPause(true);
    EXPECT_EQ(got.size(), 4u);
    relay.SetEnabled(true);  // subscribes again, with the state of now
    EXPECT_EQ(got,
              (std::vector<std::string>{"true", "onTrue", "false", "onFalse", "true", "onTrue"}));
    relay.workDisabled = true;
    relay.SetEnabled(false);  // keeps relaying
    MnTime::SetPause(false);
    // The last entry was "onTrue", so this one can only have come through the disabled relay.
    EXPECT_EQ(got.back(), "onFalse");
    // The relay is still subscribed and its object outlives this function, while the listeners
    // refer to the local list.
    relay.onCondition.RemoveListener(this);
    relay.onTrue.RemoveListener(this);
    relay.onFalse.RemoveListener(this);
}

}  // namespace
}  // namespace Quarn::Testing
