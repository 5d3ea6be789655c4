// The driving overlay: its set-up, the countdown and the extra time, the crash handler, the
// information line, the dashboard panels and the inside-view controls.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asset/AssetMission.h"
#include "core/MnTime.h"
#include "engine/ui/Text.h"
#include "game/AddExtraTime.h"
#include "game/MnCamera.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"
#include "input/MnInputGyro.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "services/MnLocalize.h"
#include "support/CatalogueFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::LogType;

// The messages that announce the control mode, in the order of the saved values 0 to 3. The
// literals live for the whole program, so the listeners can capture the bare pointers.
const char* const kControlNames[] = {"Gyro", "SteeringWheel", "Button", "Hardware"};

// Fixture for MnControlUI on a small scene written in the test. The usual order is Mission for a
// drive with a mission, then Load, then Setup on the overlay; after that Frame steps the countdown
// without running the world.
class HudTest : public Quarn::Testing::CatalogueTest {
protected:
    // Mission and pause are static state, so each test starts by clearing them. One listener per
    // control name appends to `heard`, which records both which names were broadcast and how
    // often.
    HudTest() {
        MnMission::mode = 0;
        MnMission::asset.reset();
        MnTime::SetPause(false);
        for (const char* name : kControlNames)
            Messenger::Messenger::AddListener<>(name, this,
                                                [this, name] { heard.push_back(name); });
    }
    ~HudTest() override {
        // The listeners capture `this`, so they have to go before the fixture does.
        for (const char* name : kControlNames) Messenger::Messenger::RemoveListener(name, this);
        MnMission::mode = 0;
        MnMission::asset.reset();
        MnTime::SetPause(false);
    }

    // Makes a fresh asset each time, so no value of an earlier case survives. Call it before the
    // overlay is loaded. Id 0 is the demo mission, and time 0 means no limit.
    static void Mission(int id, int time) {
        MnMission::mode = 1;
        MnMission::asset = std::make_shared<AssetMission>();
        MnMission::asset->id = id;
        MnMission::asset->time = time;
    }

    // The overlay with every reference set, the save and tilt managers, and the drive's
    // managers (the mission, the result screen, the cameras with "Inner" at 2, showing 2).
    MnControlUI& Load(int control = 2, bool withCamera = true) {
        // The pointers of an earlier Load refer to objects that are gone once the world has been
        // reset.
        objects.clear();
        // The control mode is spliced into the JSON, so the default 2 selects "Button". References
        // are given by object name, and Timer and Info each serve twice, as the object to show and
        // as the holder of the text.
        for (Engine::GameObject* g :
             LoadText(R"({"objects": [
          {"name": "Managers", "components": [
            {"type": "MnSave", "settings": {"control": )" +
                      std::to_string(control) + R"(}}, {"type": "MnInputGyro"}]},
          {"name": "Hud", "components": [{"type": "MnControlUI", "refTimer": "Timer",
            "textTimer": "Timer", "refInfo": "Info", "textInfo": "Info", "refSensor": "Sensor",
            "refDemoStart": "Demo", "consoleInner": ["Inner0", "Inner1"],
            "consoleOuter": ["Outer0", "Outer1"], "refCameraInner": "CameraInner"},
            {"type": "AddExtraTime"}]},
          {"name": "Timer", "components": [{"type": "Text"}]},
          {"name": "Info", "active": false, "components": [{"type": "Text"}]},
          {"name": "Sensor"}, {"name": "Demo"}, {"name": "CameraInner"},
          {"name": "Inner0"}, {"name": "Inner1"}, {"name": "Outer0"}, {"name": "Outer1"}]})"))
            objects[g->name] = g;
        Engine::GameObject& drive = Engine::GameObject::Create("Drive");
        mission = &drive.AddComponent<MnMission>();
        mission->SetEnabled(false);  // as in the level: the vehicle's owner enables it
        drive.AddComponent<MnResultUI>();
        if (withCamera) {
            MnCamera& camera = drive.AddComponent<MnCamera>();
            // The key "Inner" and the current index agree on 2, so the inside view is already
            // showing when a test registers the overlay. Any other index, such as the 0 raised
            // later, counts as another view.
            camera.keyCamera.dictionary["Inner"] = 2;
            camera.indexCurrent = 2;
        }
        log.Clear();  // the save manager's own lines about the catalogue it lacks here
        return *MnControlUI::ins;
    }

    // `at` throws on an unknown name, whereas `[]` would insert a null pointer and dereference it.
    bool Active(const char* name) const { return objects.at(name)->activeSelf(); }
    std::string TextOf(const char* name) const {
        return objects.at(name)->GetComponent<Engine::Text>()->text();
    }
    // Joins the error lines into one text, so that a failed error count also prints which errors
    // there were.
    std::string Errors() const {
        std::string all;
        for (const auto& line : log.lines())
            if (line.type == LogType::Error) all += line.text + "\n";
        return all;
    }
    // One countdown frame of `seconds`.
    static void Frame(MnControlUI& hud, float seconds) {
        // Sets the frame time by hand and calls Timer directly, so the test decides exactly how
        // many seconds pass.
        MnTime::deltaTime = seconds;
        hud.Timer();
    }

    // Not owned: the component belongs to the world. Load sets it, and it is valid only until the
    // world is reset.
    MnMission* mission = nullptr;
    std::map<std::string, Engine::GameObject*> objects;  // the overlay's, by name
    std::vector<std::string> heard;
};

TEST_F(HudTest, WaitsForSetupThenShowsWhatTheDriveHas) {
    // The demo panel needs both mode 1 and id 0: the free drive row also has id 0 and must not
    // show it. The timer follows the time limit alone, so the demo with 60 shows both.
    struct Case {
        int mode, id, time;
        bool demo, timer;
    } cases[] = {
        {0, 0, 0, false, false},  // free drive
        {1, 0, 60, true, true},   // the demo mission
        {1, 3, 90, false, true},  // a mission with a time limit
        {1, 3, 0, false, false},  // a mission without one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " id " + std::to_string(c.id) + " time " +
                     std::to_string(c.time));
        MnMission::mode = c.mode;
        // Free drive sets no asset. Its row comes first, while the asset is still empty from the
        // constructor.
        if (c.mode == 1) Mission(c.id, c.time);
        MnControlUI& hud = Load();
        EXPECT_FALSE(hud.enabled()) << "the countdown waits for the set-up";
        hud.Setup();
        EXPECT_TRUE(hud.enabled());
        EXPECT_TRUE(log.Has(LogType::Log, "Setup MnControlUI"));
        EXPECT_EQ(Active("Demo"), c.demo);
        EXPECT_EQ(Active("Timer"), c.timer);
        // Every drive starts with the seatbelt reminder.
        EXPECT_TRUE(Active("Info"));
        EXPECT_EQ(TextOf("Info"), MnLocalize::Get("YouDidntFastenSeatbelt"));
        EXPECT_EQ(log.Count(LogType::Error), 0) << Errors();
        // The next case loads objects with the same names, so this overlay and its drive are
        // removed first.
        world.Reset();
        log.Clear();
    }
}

TEST_F(HudTest, BroadcastsTheControlModeAndTiltsOnlyForTheGyro) {
    MnControlUI& hud = Load();
    // The last row is a value outside the known modes: 7 falls back to the steering wheel, without
    // tilt.
    struct Case {
        std::uint8_t control;
        const char* name;
        bool tilt;
    } cases[] = {{0, "Gyro", true},
                 {1, "SteeringWheel", false},
                 {2, "Button", false},
                 {3, "Hardware", false},
                 {7, "SteeringWheel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.control));
        // Changed on the live save manager, so one overlay serves all rows and Setup has to read
        // the setting again each time. The gyro row comes first, so the second row also proves
        // that tilt is switched off again.
        MnSave::ins->settings.control = c.control;
        // Emptied per row, so comparing with a list of one name proves that Setup broadcasts
        // exactly once.
        heard.clear();
        hud.Setup();
        EXPECT_EQ(heard, std::vector<std::string>{c.name});
        EXPECT_EQ(MnInputGyro::ins->enabled(), c.tilt);
    }
}

TEST_F(HudTest, CountsDownFailsOnTheFrameAfterZeroAndCountsAgainFromAddedTime) {
    Mission(3, 60);
    MnControlUI& hud = Load();
    hud.Setup();
    // Replaces the limit of 60 so that a single step crosses zero: 0.4 - 0.5 = -0.1. The text must
    // then read 0, not a negative number.
    mission->time = 0.4f;
    Frame(hud, 0.5f);
    EXPECT_NEAR(mission->time, -0.1f, 1e-5f);
    EXPECT_TRUE(mission->IsDriving()) << "below 0 for one frame without failing";
    EXPECT_EQ(TextOf("Timer"), "0");
    // This frame finds the time already below zero. It fails the drive and sets the time to
    // exactly 0 instead of counting on to -0.6.
    Frame(hud, 0.5f);
    EXPECT_TRUE(log.Has(LogType::Log, "Time End!!"));
    EXPECT_EQ(mission->time, 0);
    EXPECT_TRUE(mission->outcome.IsFailed());
    EXPECT_EQ(mission->outcome.Cause(), FailCause::TimeUp);
    EXPECT_FALSE(hud.enabled()) << "no further failures until extra time";

    // Extra time undoes all that the failure stopped: the drive runs again, the overlay is enabled
    // and the clock is not paused. The time was set to 0, so it now stands at 30.
    objects.at("Hud")->GetComponent<AddExtraTime>()->Add(30);
    EXPECT_TRUE(mission->IsDriving());
    EXPECT_TRUE(hud.enabled());
    EXPECT_FALSE(MnTime::isPaused);
    // 30 - 0.5 = 29.5 is shown as 30; the next half second gives 29.0, shown as 29.
    Frame(hud, 0.5f);
    EXPECT_FLOAT_EQ(mission->time, 29.5f);
    EXPECT_EQ(TextOf("Timer"), "30") << "whole seconds, halves away from zero";
    Frame(hud, 0.5f);
    EXPECT_EQ(TextOf("Timer"), "29");
    // Carrying on with extra time does not erase the failure already counted.
    EXPECT_EQ(mission->outcome.FailCount(), 1);
}

TEST_F(HudTest, NoTimeLimitAPausedClockOrAnEndedDriveNeitherCountsNorFails) {
    struct Case {
        const char* what;
        int mode, time;
        bool paused, won;
    } cases[] = {{"free drive", 0, 0, false, false},
                 {"a mission without a limit", 1, 0, false, false},
                 {"a paused clock", 1, 60, true, false},
                 {"a won drive", 1, 60, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MnMission::mode = c.mode;
        if (c.mode == 1) Mission(3, c.time);
        MnControlUI& hud = Load();
        hud.Setup();
        // Pausing and winning come after Setup, so the overlay is enabled in every case and it is
        // the countdown itself that must hold still.
        MnTime::SetPause(c.paused);
        if (c.won) mission->Succeed();
        // Twenty one-second frames would use up the 5 and then fail the drive, so an unchanged 5
        // shows that nothing is counted. Starting from 0 shows that an empty clock alone is no
        // failure here.
        for (const float left : {5.0f, 0.0f}) {
            mission->time = left;
            for (int i = 0; i < 20; ++i) Frame(hud, 1);
            EXPECT_EQ(mission->time, left);
        }
        EXPECT_EQ(mission->outcome.State(), c.won ? DriveState::Succeeded : DriveState::Driving);
        EXPECT_EQ(TextOf("Timer"), "") << "the text is never written";
        EXPECT_FALSE(log.Has(LogType::Log, "Time End!!"));
        // The pause is static and would otherwise still hold while the next case loads and sets
        // up.
        MnTime::SetPause(false);
        world.Reset();
        log.Clear();
    }
}

TEST_F(HudTest, ACrashFailsWithAPenaltyOnceAndNeverInTheDemo) {
    {
        SCOPED_TRACE("the demo mission");
        // Id 0 makes this the demo, where an impact leaves no penalty, no failure and no log line.
        Mission(0, 60);
        MnControlUI& hud = Load();
        hud.Setup();
        hud.OnImpact();
        EXPECT_EQ(mission->penalty, 0);
        EXPECT_TRUE(mission->IsDriving());
        EXPECT_FALSE(log.Has(LogType::Log, "Crashed!!"));
        world.Reset();
    }
    {
        SCOPED_TRACE("free drive");
        // Load does not touch the mission, so the demo of the block above has to be cleared by
        // hand, or this block would test the demo again.
        MnMission::mode = 0;
        MnMission::asset.reset();
        MnControlUI& hud = Load();
        hud.Setup();
        hud.OnImpact();
        EXPECT_TRUE(log.Has(LogType::Log, "Crashed!!"));
        EXPECT_EQ(mission->penalty, 1);
        EXPECT_TRUE(mission->outcome.IsFailed());
        EXPECT_EQ(mission->outcome.Cause(), FailCause::Crash);
        // Further impacts of the wreck cost nothing more; nor do they after a success.
        hud.OnImpact();
        hud.OnImpact();
        EXPECT_EQ(mission->penalty, 1);
        EXPECT_EQ(mission->outcome.FailCount(), 1);
        // Resume takes the drive out of its failed state and Succeed then ends it, so the next
        // impact meets a finished drive and must change neither penalty nor outcome.
        mission->Resume();
        mission->Succeed();
        hud.OnImpact();
        EXPECT_EQ(mission->penalty, 1);
        EXPECT_TRUE(mission->outcome.IsSucceeded());
    }
}

TEST_F(HudTest, TheInformationLineAndTheDashboardPanels) {
    MnControlUI& hud = Load();
    hud.SetTextInfo("Park here");
    EXPECT_TRUE(Active("Info"));
    EXPECT_EQ(TextOf("Info"), "Park here");
    // An empty text hides the whole line instead of showing a blank one.
    hud.SetTextInfo("");
    EXPECT_FALSE(Active("Info"));

    // One index selects a panel from the inner and the outer list alike and hides the others. All
    // four objects start active, so this first call also proves the hiding.
    hud.SetConsole(1);
    EXPECT_FALSE(Active("Inner0"));
    EXPECT_FALSE(Active("Outer0"));
    EXPECT_TRUE(Active("Inner1"));
    EXPECT_TRUE(Active("Outer1"));
    hud.SetConsole(0);
    EXPECT_TRUE(Active("Inner0"));
    EXPECT_FALSE(Active("Inner1"));
    EXPECT_EQ(log.Count(LogType::Error), 0) << Errors();
    // Both ends of the range: the lists hold two panels, so 2 is the first index past them and -1
    // lies below. Each gives one error, and the panel shown before does not stay on.
    for (const int beyond : {2, -1}) {
        log.Clear();
        hud.SetConsole(beyond);
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "MnControlUI: console " + std::to_string(beyond) + " is beyond"));
        EXPECT_FALSE(Active("Inner0"));
        EXPECT_FALSE(Active("Outer0"));
    }
    hud.SetSensor(false);
    EXPECT_FALSE(Active("Sensor"));
}

TEST_F(HudTest, TheInsideViewControlsFollowTheCameraUntilTheOverlayGoes) {
    MnControlUI& hud = Load();
    // Registering subscribes to the camera and also applies its current index. That index is the
    // inside view, so the controls show without waiting for an event.
    hud.Register(true);
    EXPECT_TRUE(Active("CameraInner")) << "the present camera at once";
    MnCamera& camera = *MnCamera::ins;
    // Taken after the first registration, so it includes the overlay's own listener. A second
    // registration must leave it unchanged, and destroying the overlay must lower it by one.
    const int listeners = camera.onSnap.Count();
    hud.Register(true);
    EXPECT_EQ(camera.onSnap.Count(), listeners) << "subscribed once";
    camera.onSnap.Raise(0);
    EXPECT_FALSE(Active("CameraInner"));
    camera.onSnap.Raise(2);
    EXPECT_TRUE(Active("CameraInner"));
    // Destroys at once, not at the end of a frame, so the count can be checked on the next line.
    Engine::DestroyImmediate(*objects.at("Hud"));
    EXPECT_EQ(camera.onSnap.Count(), listeners - 1);
    camera.onSnap.Raise(0);  // reaches nothing destroyed
}

TEST_F(HudTest, MissingPiecesAreOneErrorLineEach) {
    Mission(3, 60);
    // Skips Load on purpose: the overlay stands alone in the world with all its references empty.
    LoadText(R"({"objects": [{"name": "Hud", "components": [{"type": "MnControlUI"}]}]})");
    MnControlUI& hud = *MnControlUI::ins;
    // Setup has to get through to its end whatever is absent, so each piece is reported separately
    // and the overlay is still enabled afterwards.
    hud.Setup();  // no references, no save, tilt, camera or mission
    for (const char* name : {"refTimer", "textTimer", "refInfo", "textInfo", "refSensor",
                             "refDemoStart", "refCameraInner"})
        EXPECT_TRUE(log.Has(LogType::Error, std::string("MnControlUI: no ") + name + " set"))
            << name;
    EXPECT_TRUE(log.Contains(LogType::Error, "MnControlUI: no camera manager (MnCamera)"));
    EXPECT_TRUE(log.Contains(LogType::Error, "(MnSave)"));
    EXPECT_TRUE(log.Contains(LogType::Error, "(MnInputGyro)"));
    EXPECT_TRUE(hud.enabled());
    log.Clear();
    // Three frames without a mission give one line, not three, so a missing manager cannot flood
    // the log.
    for (int i = 0; i < 3; ++i) Frame(hud, 1);
    EXPECT_EQ(log.Count(LogType::Error), 1) << "the missing mission, once";
    hud.SetConsole(0);
    hud.OnImpact();
    hud.SetTextInfo("x");
    // The log still holds the line from the countdown, so the three calls above add two more.
    EXPECT_EQ(log.Count(LogType::Error), 3);

    // A mission without a result screen still counts the crash, and says what is missing.
    Engine::GameObject::Create("Drive").AddComponent<MnMission>().SetEnabled(false);
    log.Clear();
    // The mission was created after Setup, so the overlay must find it at the time of the impact.
    hud.OnImpact();
    EXPECT_EQ(MnMission::ins->penalty, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "no result screen (MnResultUI)"));
}

}  // namespace
}  // namespace Quarn::Tarnwick
