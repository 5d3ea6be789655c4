// The HUD's vehicle buttons, its gauges and the keys that reach the buttons, on the game's small
// car: each button's shared state, what it writes to the car, and every instance showing it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "asset/AssetMission.h"
#include "core/MnTime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ButtonLight.h"
#include "game/ButtonPause.h"
#include "game/ButtonSeatbelt.h"
#include "game/ButtonSignal.h"
#include "game/ButtonSiren.h"
#include "game/HudKeys.h"
#include "game/HudVehicle.h"
#include "game/MnAvatar.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/PanelRPM.h"
#include "game/PanelSpeed.h"
#include "messenger/Messenger.h"
#include "tween/TransformTweens.h"
#include "vehicle/CarFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;
using Engine::LogType;

// The fixture puts a drivable car in the scene and makes it the controller of a disabled MnAvatar;
// no test hands the car to a button or gauge directly. Buttons keep their state in static members,
// which outlive both the objects and the test, so several tests plant a stale value first and
// check what waking does with it. A test then clicks through the pointer handler, a direct call or
// an injected key, and compares the static value, the car and the lamps. Mission state is static
// too and is cleared before and after each test.
class VehicleButtonsTest : public Vehicle::Testing::CarTest {
protected:
    VehicleButtonsTest() {
        MnMission::mode = 0;
        MnMission::asset.reset();
        GameObject::Create("Clock").AddComponent<MnTime>();  // the gauges' frame time
        Ground();
        car = &Car();
        MnAvatar& avatar = GameObject::Create("Avatar").AddComponent<MnAvatar>();
        avatar.SetEnabled(false);  // the car's inputs are the test's own
        avatar.controller = car;
    }
    ~VehicleButtonsTest() override {
        MnMission::mode = 0;
        MnMission::asset.reset();
    }

    // A component on an object of its own, woken once its fields are set.
    template <class T, class F>
    static T& Make(const char* name, F&& set) {
        GameObject& g = GameObject::Create(name);
        // Deactivating first keeps AddComponent from waking the component with default fields.
        // Listeners added inside `set` are therefore in place in time to hear the component's
        // first state.
        g.SetActive(false);
        T& c = g.AddComponent<T>();
        set(c);
        g.SetActive(true);
        return c;
    }
    static GameObject& Lamp(const char* name) { return GameObject::Create(name); }

    Vehicle::Vehicle* car = nullptr;
};

TEST_F(VehicleButtonsTest, LightsGoLowHighOffOnTheCarAndEveryLightButton) {
    ButtonLight::valueCurrent = 2;  // left from an earlier level
    // One list for each button, each used as the owner key of its own listener. The lambda takes
    // `i` by value because it runs long after the loop has ended.
    std::vector<int> told[2];
    ButtonLight* buttons[2];
    for (int i = 0; i < 2; ++i) {
        buttons[i] = &Make<ButtonLight>("Light", [&, i](ButtonLight& b) {
            b.onChange.AddListener(&told[i], [&, i](int v) { told[i].push_back(v); });
        });
    }
    world.Frame();
    EXPECT_EQ(ButtonLight::valueCurrent, 0) << "every level starts with the lights off";
    struct Step {
        int value;
        bool low, high;
    } steps[] = {{1, true, false}, {2, false, true}, {0, false, false}};
    for (const Step& s : steps) {
        // Only the first button is clicked, yet both lists must end as 0, 1, 2, 0: the change
        // reaches every living instance, not just the one pressed.
        buttons[0]->OnPointerClick({});
        EXPECT_EQ(ButtonLight::valueCurrent, s.value);
        EXPECT_EQ(car->lowBeam(), s.low);
        EXPECT_EQ(car->highBeam(), s.high);
    }
    // Each told its first state itself, then every change.
    for (const auto& t : told) EXPECT_EQ(t, (std::vector<int>{0, 1, 2, 0}));
    // The state steps on once more here, so the surviving button has a change to announce. The
    // destroyed one must stay at its four entries, or a listener would still be tied to a dead
    // object.
    Engine::DestroyImmediate(buttons[1]->gameObject());
    buttons[0]->Work();
    EXPECT_EQ(told[1].size(), 4u) << "a destroyed button hears nothing more";
}

TEST_F(VehicleButtonsTest, SignalsSwitchOffOnTheLitSideOverOnTheOtherAndTheLitLampBlinks) {
    GameObject& lampLeft = Lamp("LampLeft");
    GameObject& lampRight = Lamp("LampRight");
    // A stale right signal. No frame runs before the check below, so the reset to 0 has to happen
    // while the buttons are being woken.
    ButtonSignal::valueCurrent = 1;
    auto signal = [](int side, GameObject& lamp) {
        return [side, &lamp](ButtonSignal& b) {
            b.valueButton = side;
            b.refObject = &lamp;
        };
    };
    ButtonSignal& left = Make<ButtonSignal>("Left", signal(-1, lampLeft));
    ButtonSignal& right = Make<ButtonSignal>("Right", signal(1, lampRight));
    EXPECT_EQ(ButtonSignal::valueCurrent, 0);
    // A signal button is enabled only while its own side is lit, which makes `enabled` a second
    // view of the shared value.
    EXPECT_FALSE(left.enabled());
    EXPECT_FALSE(right.enabled());

    left.OnClick();
    EXPECT_EQ(ButtonSignal::valueCurrent, -1);
    EXPECT_EQ(car->indicator(), Vehicle::Indicator::Left);
    EXPECT_TRUE(left.enabled());
    // A press on the lit side goes from -1 back to 0. Further down, a press on the other side goes
    // from -1 straight to 1 without stopping at 0.
    left.OnClick();
    EXPECT_EQ(ButtonSignal::valueCurrent, 0);
    EXPECT_EQ(car->indicator(), Vehicle::Indicator::Off);
    EXPECT_FALSE(left.enabled());

    left.OnClick();
    // Run far enough into the blink for the left lamp to be lit. Otherwise finding it dark after
    // the switch to the right would prove nothing.
    world.Run(Steps(0.2f));
    EXPECT_TRUE(lampLeft.activeSelf());
    right.OnClick();
    EXPECT_EQ(ButtonSignal::valueCurrent, 1);
    EXPECT_EQ(car->indicator(), Vehicle::Indicator::Right);
    EXPECT_FALSE(left.enabled());
    EXPECT_TRUE(right.enabled());
    // Checked before another frame runs: the lamp has to be put out as part of the switch, since a
    // disabled button no longer blinks it and could leave it lit.
    EXPECT_FALSE(lampLeft.activeSelf()) << "the left lamp stops blinking";
    int lit = 0;
    const int steps = Steps(2);
    for (int i = 0; i < steps; ++i) {
        world.Frame();
        lit += lampRight.activeSelf() ? 1 : 0;
        EXPECT_FALSE(lampLeft.activeSelf());
    }
    // The tolerance is a tenth of the frames, so over 120 frames the lamp may be lit for 48 to 72.
    // That allows for where in the blink the count starts.
    EXPECT_NEAR(lit, steps * 0.5, steps * 0.1) << "lit for half of each second";
}

TEST_F(VehicleButtonsTest, TheSeatbeltClearsTheReminderAndIsUnfastenedInEachNewLevel) {
    GameObject& info = GameObject::Create("Info");
    info.AddComponent<Engine::Text>();
    MnControlUI& hud = GameObject::Create("Hud").AddComponent<MnControlUI>();
    hud.refInfo = &info;
    hud.textInfo = info.GetComponent<Engine::Text>();
    hud.SetTextInfo("YouDidntFastenSeatbelt");
    GameObject& unfastened = Lamp("Unfastened");
    // The flag is true while the belt is unfastened and the reminder lamp is lit. False is what a
    // level with a fastened belt leaves behind, and the first frame has to turn it back to true.
    ButtonSeatbelt::isActive = false;
    ButtonSeatbelt& belt =
        Make<ButtonSeatbelt>("Belt", [&](ButtonSeatbelt& b) { b.refObject = &unfastened; });
    world.Frame();
    EXPECT_TRUE(ButtonSeatbelt::isActive);
    EXPECT_TRUE(unfastened.activeSelf());
    belt.OnPointerClick({});
    EXPECT_FALSE(ButtonSeatbelt::isActive);
    EXPECT_FALSE(unfastened.activeSelf());
    // Fastening clears the message as well as the lamp: the info object is hidden and its text
    // emptied, so the old reminder cannot reappear with it.
    EXPECT_FALSE(info.activeSelf());
    EXPECT_EQ(info.GetComponent<Engine::Text>()->text(), "");
}

TEST_F(VehicleButtonsTest, TheSirenShowsOnlyWithAMissionsOwnVehicleAndKeepsItsState) {
    // An asset alone is not enough: with mode 0 the button still hides itself, and only an asset
    // with mode 1 shows it.
    struct Case {
        bool asset;
        int mode;
        bool shown;
    } cases[] = {{false, 0, false}, {true, 0, false}, {true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asset) + " " + std::to_string(c.mode));
        MnMission::asset.reset();
        if (c.asset) {
            MnMission::asset = std::make_shared<AssetMission>();
            MnMission::asset->mode = c.mode;
        }
        ButtonSiren& siren = Make<ButtonSiren>("Siren", [](ButtonSiren&) {});
        world.Frame();
        EXPECT_EQ(siren.gameObject().activeSelf(), c.shown);
        Engine::DestroyImmediate(siren.gameObject());
    }
    // The asset with mode 1 from the last case is still set, and the buttons below depend on it:
    // without it they would hide themselves. Reordering the cases would break this part.
    std::vector<bool> heard;
    Messenger::Messenger::AddListener<bool>("ButtonSiren", &heard,
                                            [&](bool on) { heard.push_back(on); });
    GameObject& lights = Lamp("SirenLights");
    ButtonSiren& siren = Make<ButtonSiren>("Siren", [&](ButtonSiren& b) { b.refObject = &lights; });
    world.Frame();
    EXPECT_FALSE(lights.activeSelf());
    siren.OnPointerClick({});
    EXPECT_TRUE(ButtonSiren::isActive);
    EXPECT_TRUE(lights.activeSelf());
    Engine::DestroyImmediate(siren.gameObject());
    // The next drive's button finds the siren still on.
    GameObject& lights2 = Lamp("SirenLights2");
    // The new button must light its lamp from the static flag alone. It sends no message for that,
    // as `heard` holds just the two real changes, on and off.
    ButtonSiren& next = Make<ButtonSiren>("Siren", [&](ButtonSiren& b) { b.refObject = &lights2; });
    world.Frame();
    EXPECT_TRUE(lights2.activeSelf());
    next.Work();
    EXPECT_FALSE(lights2.activeSelf());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The messenger is shared by the whole process and the listener refers to a local vector, so
    // it has to go before the test returns.
    Messenger::Messenger::RemoveListener("ButtonSiren", &heard);
}

TEST_F(VehicleButtonsTest, GaugeRatiosStayWithinTheirRangeAndEaseTowardsTheirSource) {
    struct Case {
        // The ratio is (value - min) / (max - min), held to 0..1: 50 of 200 gives 0.25, while -5
        // and 300 stop at the ends. A range of no width gives 0 instead of dividing by zero. A
        // reversed range still works: (3 - 10) / (0 - 10) = 0.7.
        float value, min, max, ratio;
    } cases[] = {{50, 0, 200, 0.25f}, {-5, 0, 200, 0},    {300, 0, 200, 1},
                 {5, 5, 5, 0},        {900, 900, 900, 0}, {3, 10, 0, 0.7f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GaugeRatio(c.value, c.min, c.max), c.ratio)
            << c.value << " in " << c.min << ".." << c.max;
    // The step is the remaining distance times ten times the frame time, at most the whole
    // distance. A frame of 0.05 s covers 0.5 of it; 0.5 s would give 5 and is held to 1, so the
    // needle cannot overshoot.
    EXPECT_FLOAT_EQ(EaseGauge(0, 100, 0.05f), 50) << "half way in a twentieth of a second";
    EXPECT_FLOAT_EQ(EaseGauge(0, 100, 0.5f), 100) << "a long frame stops at the source";
    EXPECT_FLOAT_EQ(EaseGauge(40, 100, 0), 40);
}

TEST_F(VehicleButtonsTest, TheNeedlesTurnWithTheCarsSpeedAndEngineSpeed) {
    auto needle = [](const char* name) -> Tween::TweenLocalEuler& {
        auto& t = GameObject::Create(name).AddComponent<Tween::TweenLocalEuler>();
        t.canWork = true;
        // At ratio 1 a needle stands at -200 degrees. With a speed range of 200 that makes one
        // degree for each km/h.
        t.to = {0, 0, -200};
        return t;
    };
    auto& speedNeedle = needle("SpeedNeedle");
    auto& rpmNeedle = needle("RpmNeedle");
    auto& flatNeedle = needle("FlatNeedle");
    GameObject& panels = GameObject::Create("Panels");
    auto& speed = panels.AddComponent<PanelSpeed>();
    speed.valueMax = 200;
    speed.tween = &speedNeedle;
    auto& rpm = panels.AddComponent<PanelRPM>();
    rpm.valueMax = 8000;
    rpm.tween = &rpmNeedle;
    auto& flat = panels.AddComponent<PanelRPM>();  // a range of no width
    flat.valueMin = flat.valueMax = 3000;
    flat.tween = &flatNeedle;
    TimeTo(*car, 60);
    car->SetInputs(0, 0.3f, 0, 0);
    RunSeconds(1);  // the needles settle on steady figures
    auto angle = [](const Tween::TweenLocalEuler& t) {
        // The engine reports angles from 0 to 360, so a needle at -60 reads 300 and is brought
        // back as 300 - 360 = -60.
        float z = t.gameObject().transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    };
    EXPECT_NEAR(angle(speedNeedle), -200 * std::fabs(car->speedKmh()) / 200, 3);
    // Six degrees of 200 are 3 percent of the range, or 240 rpm of 8000, which leaves room for the
    // easing to lag behind the engine.
    EXPECT_NEAR(angle(rpmNeedle), -200 * car->engineRpm() / 8000, 6);
    // Guards the comparisons above: a car and needle both resting near zero would satisfy them
    // too.
    EXPECT_LT(angle(speedNeedle), -30);
    EXPECT_EQ(angle(flatNeedle), 0) << "a range of no width reads 0";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(VehicleButtonsTest, KeysAndPadButtonsClickTheButtonsAsThePointerWould) {
    // This object has no engine Button, so the key must reach the component's own click handler.
    // Pause and Left are reached through a Button's onClick, so both routes are covered.
    ButtonLight& light = Make<ButtonLight>("Light", [](ButtonLight&) {});
    GameObject& pause = GameObject::Create("Pause");
    pause.AddComponent<ButtonPause>();
    int paused = 0;
    pause.AddComponent<Engine::Button>().onClick.AddListener(&paused, [&] { ++paused; });
    GameObject& leftLamp = Lamp("LeftLamp");
    ButtonSignal& left = Make<ButtonSignal>("Left", [&](ButtonSignal& b) {
        b.valueButton = -1;
        b.refObject = &leftLamp;
    });
    left.gameObject().AddComponent<Engine::Button>().onClick.AddListener(&left,
                                                                         &ButtonSignal::OnClick);
    GameObject& siren = GameObject::Create("Siren");
    siren.SetActive(false);  // no siren in free drive: its key does nothing
    siren.AddComponent<ButtonSiren>();
    Make<HudKeys>("Keys", [&](HudKeys& k) {
        k.keys = {{"L", "PadY", &light.gameObject()},
                  {"Escape", "PadStart", &pause},
                  {"Q", "PadLeftStick", &left.gameObject()},
                  {"H", "PadUp", &siren},
                  {"NoSuchKey", "PadBack", &pause}};
    });
    world.Frame();
    EXPECT_TRUE(log.Has(LogType::Error, "HudKeys: unknown key \"NoSuchKey\" for Pause"));
    // The key is held for one frame and released for the next. Without the released frame a later
    // press could not be told from a key still held down.
    auto press = [this](const char* key) {
        Engine::Input::InjectKey(key, true);
        world.Frame();
        Engine::Input::InjectKey(key, false);
        world.Frame();
    };
    press("L");
    EXPECT_EQ(ButtonLight::valueCurrent, 1);
    press("Escape");
    EXPECT_EQ(paused, 1);
    press("Q");
    EXPECT_EQ(ButtonSignal::valueCurrent, -1);
    EXPECT_EQ(car->indicator(), Vehicle::Indicator::Left);
    press("H");
    EXPECT_FALSE(ButtonSiren::isActive);
    Engine::Input::InjectPadConnected(0, true);
    // The pad button goes down and is never released. It takes the lights from 1 to 2, and the
    // three further frames must not move them on to 0.
    Engine::Input::InjectPadButton(0, "PadY", true);
    world.Frame();
    EXPECT_EQ(ButtonLight::valueCurrent, 2);
    world.Run(3);
    EXPECT_EQ(ButtonLight::valueCurrent, 2) << "one click a press, not one a frame";
}

}  // namespace
}  // namespace Quarn::Tarnwick
