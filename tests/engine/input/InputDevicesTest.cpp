// Axes configured by content: keys that ramp, pads that come and go, the mouse, the player's own
// keys in the preference store, and the settings file's faults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Microphone.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// The figures that the tests expect come from these numbers: frame steps from gravity and
// sensitivity, stick values from dead. "Horizontal" snaps, while "Vertical" is inverted and does
// not, so that both ways are covered.
constexpr const char* kSettings = R"({"axes": [
    {"name": "Horizontal", "positive": ["RightArrow", "PadRight"], "negative": ["LeftArrow"],
     "padAxis": "LeftX", "gravity": 2, "sensitivity": 5, "dead": 0.2, "snap": true},
    {"name": "Vertical", "positive": ["W"], "negative": ["S"], "snap": false, "invert": true,
     "gravity": 1, "sensitivity": 1},
    {"name": "Look", "mouse": "X", "sensitivity": 0.5},
    {"name": "Jump", "positive": ["Space", "PadA"]}
]})";

class InputDevicesTest : public WorldTest {
protected:
    // The order matters: the preference store is read again only after the data folder has moved
    // to the temporary one, so no keys of the person at the machine get in, and input.json is
    // written before Load reads it.
    InputDevicesTest() {
        Storage::SetDataDir(data.path());
        PlayerPrefs::Reload();
        Input::Reset();
        Input::Install();
        WriteContent("input.json", kSettings);
        InputSettings::Load();
    }
    ~InputDevicesTest() override {
        PlayerPrefs::Reload();
        // The members, data among them, are destroyed after this body, so storage has left the
        // temporary folder before it goes.
        Storage::ResetToDefaults();
    }
    // One frame with these changes injected before it (the virtual clock's frame is 1/60 s).
    void Frame(const std::function<void()>& inject = {}) {
        if (inject) inject();
        world.Frame();
    }
    TempDir data;
};

TEST_F(InputDevicesTest, KeysRampTowardsTheirSideAndFallBackByGravity) {
    // 1/60 s a frame: sensitivity 5 gives 1/12 a frame, gravity 2 gives 1/30.
    Frame([] { Input::InjectKey("RightArrow", true); });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 5.0f / 60, 1e-5f);
    // Twenty steps of 1/12 would add up to more than 1 on top of the first; twelve in all are
    // enough to reach it.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1) << "it stops at 1";

    // Snap: the other side starts from 0, not from 1.
    Frame([] {
        Input::InjectKey("RightArrow", false);
        Input::InjectKey("LeftArrow", true);
    });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
    // Without snap the first step would lead from 1 to 11/12; with it the value starts at 0 and
    // reaches -1/12.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -5.0f / 60, 1e-5f);
    Frame([] { Input::InjectKey("LeftArrow", false); });
    // No key is held, so the raw value is 0 at once while the smoothed one moves towards 0 by
    // gravity: -5/60 + 2/60 = -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -5.0f / 60 + 2.0f / 60, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

    // Both sides held read 0; "Vertical" is turned over and does not snap.
    Frame([] {
        Input::InjectKey("W", true);
        Input::InjectKey("S", true);
    });
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    Frame([] { Input::InjectKey("S", false); });
    // With S let go only W counts, and invert turns its 1 into -1; the ramp then makes its first
    // step of 1/60.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1.0f / 60, 1e-5f);

    // The mouse's movement counts for its frame only, times the sensitivity.
    Frame([] { Input::InjectMouseMove({10, 4}); });
    // 10 * 0.5 = 5: the axis takes the X movement alone and is not held to -1..1.
    EXPECT_EQ(Input::GetAxisRaw("Look"), 5);
    EXPECT_EQ(Input::mouseDelta(), Vector2(10, 4));
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Look"), 0);
}

TEST_F(InputDevicesTest, PadsArePickedUpAndDroppedWhilePlaying) {
    EXPECT_EQ(Input::PadCount(), 0);
    Frame([] {
        Input::InjectPadConnected(7, true);
        Input::InjectPadAxis(7, "LeftX", 0.1f);  // within the dead zone
    });
    EXPECT_TRUE(Input::IsPadConnected(7));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);

    Frame([] {
        Input::InjectPadAxis(7, "LeftX", -0.6f);
        Input::InjectPadButton(7, "PadA", true);
        Input::InjectPadButton(9, "PadA", true);  // a second pad, plugged in by its first change
    });
    // What is left beyond the dead zone is stretched to the whole range: (0.6 - 0.2) / (1 - 0.2) =
    // 0.5, with the sign kept. A stick just past 0.2 therefore starts near 0 and does not jump.
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -0.5f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-6f) << "a stick is not ramped";
    EXPECT_EQ(Input::PadCount(), 2);
    EXPECT_TRUE(Input::GetKeyDown("PadA"));
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 1);

    // Unplugging one leaves the button held by the other; unplugging both lets it go. The stick
    // does not stay where it was.
    Frame([] { Input::InjectPadConnected(7, false); });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_TRUE(Input::GetKey("PadA"));
    EXPECT_FALSE(Input::GetKeyUp("PadA"));
    Frame([] { Input::InjectPadConnected(9, false); });
    EXPECT_TRUE(Input::GetKeyUp("PadA"));
    EXPECT_EQ(Input::PadCount(), 0);

    // Eight places: a ninth pad is told once and left out.
    Frame([] {
        // Ids 10 to 18 are nine pads, so 18 finds no place; its second change, on the next line,
        // must not bring a second warning.
        for (int pad = 10; pad < 19; ++pad) Input::InjectPadButton(pad, "PadB", true);
        Input::InjectPadAxis(18, "LeftX", 1);
    });
    EXPECT_EQ(Input::PadCount(), 8);
    EXPECT_FALSE(Input::IsPadConnected(18));
    EXPECT_TRUE(log.Has(LogType::Warning, "Input: 8 pads are plugged in; pad 18 is left out"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    Frame([] {
        for (int pad = 10; pad < 18; ++pad) Input::InjectPadConnected(pad, false);
    });

    // Plugged in again, the pad starts from rest.
    Frame([] { Input::InjectPadConnected(7, true); });
    // The stick stood at -0.6 when this pad was unplugged, so a 0 shows that nothing was carried
    // over.
    EXPECT_EQ(Input::GetPadAxis(7, "LeftX"), 0);
    EXPECT_FALSE(Input::GetKey("PadA"));
}

TEST_F(InputDevicesTest, PlayersKeysAreKeptAndNeverTakenFromAnotherAxis) {
    const std::vector<std::string_view> taken = {"Space"};
    EXPECT_FALSE(InputSettings::Rebind("Horizontal", AxisSide::Positive, taken));
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "InputSettings.Rebind(\"Horizontal\"): \"Space\" is bound to \"Jump\" "
                        "already"));
    EXPECT_FALSE(InputSettings::Rebind("Horizontal", AxisSide::Positive,
                                       std::vector<std::string_view>{"LeftArrow"}))
        << "nor from the other side";
    EXPECT_FALSE(InputSettings::Rebind("Steer", AxisSide::Positive, taken));
    EXPECT_FALSE(InputSettings::Rebind("Horizontal", AxisSide::Positive,
                                       std::vector<std::string_view>{"Hyper"}));
    // Four refusals came before: a key of another axis, one of the other side, an unknown axis and
    // an unknown key. Jump still has Space and PadA after them.
    EXPECT_EQ(Input::Settings("Jump")->positive.size(), 2u) << "nothing changed";

    const std::vector<std::string_view> keys = {"D", "RightArrow"};
    ASSERT_TRUE(InputSettings::Rebind("Horizontal", AxisSide::Positive, keys));
    // The new list replaces the side, so PadRight is gone; both sides are stored, though only one
    // was changed.
    EXPECT_EQ(PlayerPrefs::GetString("input.Horizontal"),
              "positive=D,RightArrow;negative=LeftArrow");
    ASSERT_TRUE(PlayerPrefs::Save());

    // The next run reads the content, then the player's keys.
    PlayerPrefs::Reload();
    Input::Reset();
    InputSettings::Load();
    Frame([] { Input::InjectKey("D", true); });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_EQ(Input::Settings("Horizontal")->padAxis, 0) << "the rest is the content's";

    InputSettings::ResetBindings("Horizontal");
    EXPECT_FALSE(PlayerPrefs::HasKey("input.Horizontal"));
    // D is still held from the frame before, so a 0 here comes from the binding alone.
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0) << "D is no longer one of its keys";

    // A stored value with an unknown key gives a warning and the content's keys, not the
    // SceneError that the same fault in input.json raises.
    PlayerPrefs::SetString("input.Jump", "positive=Hyper;negative=");
    log.Clear();
    InputSettings::Load();
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "InputSettings: the player's keys for \"Jump\" (\"positive=Hyper;"
                        "negative=\") cannot be read; the content's are used"));
    EXPECT_EQ(Input::Settings("Jump")->positive.size(), 2u);
}

TEST_F(InputDevicesTest, TwoTriggersPullOneAxisBothWaysTheHarderWinning) {
    WriteContent("input.json", R"({"axes": [{"name": "Vertical", "padAxis": "RightTrigger",
        "padAxisNegative": "LeftTrigger", "dead": 0.1}]})");
    InputSettings::Load();
    Frame([] { Input::InjectPadAxis(1, "LeftTrigger", 1); });
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
    Frame([] {
        Input::InjectPadAxis(1, "LeftTrigger", 0.55f);
        Input::InjectPadAxis(2, "RightTrigger", 0.82f);  // another pad
    });
    // The right trigger gives (0.82 - 0.1) / 0.9 = 0.8 and the left (0.55 - 0.1) / 0.9 = 0.5. The
    // larger wins outright; a difference would give 0.3.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.8f, 1e-5f);
    // With the right trigger gone, the left one's 0.5 counts again, on the negative side.
    Frame([] { Input::InjectPadConnected(2, false); });
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.5f, 1e-5f);
    Frame([] { Input::InjectPadAxis(1, "LeftTrigger", 0.05f); });  // within the dead zone
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(InputDevicesTest, AFaultInTheSettingsNamesFileAndLineAndChangesNothing) {
    // Each text has its fault on the second line, so a line number that pointed only to the start
    // of the file would be caught.
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"{\"axes\": [{\"name\": \"Jump\",\n \"positive\": [\"Spacebar\"]}]}", 2,
         "no key is named \"Spacebar\""},
        {"{\"axes\": [{\"name\": \"Jump\",\n \"padAxis\": \"LeftZ\"}]}", 2,
         "no pad axis is named \"LeftZ\""},
        {"{\"axes\": [{\"name\": \"Jump\",\n \"dead\": 1}]}", 2, "\"dead\" must be a number"},
        {"{\"axes\": [{\"name\": \"Jump\",\n \"gravity\": -1}]}", 2, "\"gravity\" must be"},
        {"{\"axes\": [{\"name\": \"Jump\",\n \"speed\": 1}]}", 2, "no setting \"speed\""},
        {"{\"axes\": [{\"name\": \"Jump\"},\n {\"name\": \"Jump\"}]}", 2, "named twice"},
        {"{\"axes\": [\n{\"positive\": []}]}", 2, "needs a \"name\""},
        {"{\n\"keys\": []}", 2, "unknown setting \"keys\""},
    };
    for (const auto& c : cases) {
        WriteContent("input.json", c.text);
        try {
            InputSettings::Load();
            ADD_FAILURE() << c.text << " loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, "input.json") << c.text;
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // None of the texts names "Look"; it comes from the settings that the fixture loaded, and
        // finding it shows that a refused file has not replaced them.
        EXPECT_TRUE(Input::HasAxis("Look")) << "the settings before stay";
    }
}

// Each of many axes is found by its name at its place; one defined in code outlives a rebinding.
TEST_F(InputDevicesTest, ManyAxesEachKeepTheirNameAndPlace) {
    const int count = 20000;
    std::string text = R"({"axes": [)";
    // The sensitivity equals the number in the name, so a lookup that lands on a wrong axis shows
    // a wrong value.
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"name": "A)") + std::to_string(i) +
                R"(", "sensitivity": )" + std::to_string(i) + "}";
    WriteContent("input.json", text + "]}");
    InputSettings::Load();
    ASSERT_EQ(Input::AxisCount(), count + 4) << "and the game's four";
    for (int i : {0, 1, count / 2, count - 1}) {
        const std::string name = "A" + std::to_string(i);
        EXPECT_EQ(Input::AxisName(i), name);
        ASSERT_NE(Input::Settings(name), nullptr) << name;
        EXPECT_EQ(Input::Settings(name)->sensitivity, static_cast<float>(i));
    }
    Input::DefineAxis("Steer");
    ASSERT_TRUE(
        InputSettings::Rebind("A7", AxisSide::Positive, std::vector<std::string_view>{"Space"}));
    EXPECT_TRUE(Input::HasAxis("Steer"));
    // One more than before, for "Steer": the rebinding neither adds an axis nor drops the one made
    // in code.
    EXPECT_EQ(Input::AxisCount(), count + 5);
    EXPECT_EQ(Input::Settings("A7")->positive.size(), 1u);
    EXPECT_EQ(Input::Settings("A8")->sensitivity, 8.0f);
}

TEST_F(InputDevicesTest, TheGamesOwnSettingsLoad) {
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    InputSettings::Load();
    for (const char* axis : {"Horizontal", "Vertical", "Jump", "Gear"})
        EXPECT_FALSE(Input::Settings(axis)->positive.empty()) << axis;
}

TEST_F(InputDevicesTest, TiltAndMicrophoneReadWhatTheDevicesGive) {
    EXPECT_FALSE(Input::SupportsGyroscope()) << "a desktop has none";
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, 0));
    Frame([] { Input::InjectAcceleration({0.1f, -0.9f, 0.2f}); });
    EXPECT_EQ(Input::acceleration(), Vector3(0.1f, -0.9f, 0.2f));

    // Filled with 1, so that the zeros expected below must have been written by GetData.
    std::vector<float> window(4, 1.0f);
    Microphone::GetData(window);
    Microphone::GetData(window);
    EXPECT_EQ(window, std::vector<float>(4, 0.0f));
    EXPECT_EQ(log.Count(LogType::Log), 1) << "one line, however often it is read";
    EXPECT_TRUE(log.Has(LogType::Log, "Microphone: no capture device; it reads silence"));

    Microphone::SetDevices({"Built-in"});
    const float heard[] = {0.5f, 2.0f, -0.25f};
    // Three samples in a window of four leave a 0 in front, with the newest at the end; 2.0 is cut
    // to 1.
    Microphone::InjectSamples(heard);
    Microphone::GetData(window);
    EXPECT_EQ(window, (std::vector<float>{0, 0.5f, 1, -0.25f})) << "the latest, clamped, last";
}

}  // namespace
}  // namespace Quarn::Engine::Testing
