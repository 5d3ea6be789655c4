// Input scripts: what a malformed line says, and a script played into a world as a person would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiFixture.h"
#include "engine/world/Time.h"
#include "support/TempDir.h"

namespace Quarn::App {
namespace {

using namespace Engine;
using namespace Engine::Testing;

// The list is a function-local static, so every listener and test in this process shares it and it
// outlives each test. A test that reads it needs it emptied first, which the fixture's constructor
// does.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

// Each entry starts with the number of the frame it was heard in, so the expected lists below
// check when an event arrived as well as the order: "3 Space down" is a key seen in the third
// frame.
void Note(const std::string& what) {
    Heard().push_back(std::to_string(Time::frameCount()) + " " + what);
}

// Records a press from down to up, with any click or drag, under the name of the object it sits
// on. A drag also records the pointer's x, cut to a whole number, which shows how far each frame
// moved it.
struct DragEar : Component,
                 IPointerDownHandler,
                 IPointerUpHandler,
                 IBeginDragHandler,
                 IDragHandler,
                 IEndDragHandler,
                 IPointerClickHandler {
    void OnPointerDown(const PointerEventData&) override { Note(gameObject().name + ":down"); }
    void OnPointerUp(const PointerEventData&) override { Note(gameObject().name + ":up"); }
    void OnPointerClick(const PointerEventData&) override { Note(gameObject().name + ":click"); }
    void OnBeginDrag(const PointerEventData&) override { Note(gameObject().name + ":begin"); }
    void OnDrag(const PointerEventData& d) override {
        Note(gameObject().name + ":drag " + std::to_string(static_cast<int>(d.position.x)));
    }
    void OnEndDrag(const PointerEventData&) override { Note(gameObject().name + ":end"); }
};

// What the frame steps see of the keys and axes.
struct InputEar : Component {
    void Update() override {
        if (Input::GetKeyDown("Space")) Note("Space down");
        if (Input::GetKeyUp("Space")) Note("Space up");
        // An axis is a state and not an event, so it is noted again in each frame where it is not
        // zero. Four characters keep the sign and enough digits: 1 gives "1.00" and -1 gives
        // "-1.0".
        if (Input::GetAxisRaw("Vertical") != 0)
            Note("Vertical " + std::to_string(Input::GetAxisRaw("Vertical")).substr(0, 4));
    }
};

// Hands the message back as a value for the table below to compare. Text that parses gives "(no
// error)", which matches none of the expected messages.
std::string ParseError(const std::string& text) {
    try {
        InputScript::Parse(text, "play.txt");
    } catch (const InputScriptError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(InputScript, AMalformedLineOrUnknownKeyOrAxisNamesTheFileAndLine) {
    // Each text is a script of its own, and the whole message must match. In the last case only
    // the fifth line is at fault, so the lines above it, with a lower-case q for a key, have to
    // parse.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"click 1 2", "play.txt:1: a line starts with \"at frame N\" or \"at time S\""},
        {"at once click 1 2", "play.txt:1: a line starts with \"at frame N\" or \"at time S\""},
        {"at frame", "play.txt:1: \"at frame\" expects a frame number"},
        {"at frame 0 click 1 2", "play.txt:1: the frame is a whole number from 1 up, not \"0\""},
        {"at frame 2.5 click 1 2",
         "play.txt:1: the frame is a whole number from 1 up, not \"2.5\""},
        {"at time -1 click 1 2",
         "play.txt:1: the time is a number of seconds from 0 up, not \"-1\""},
        {"at time inf click 1 2",
         "play.txt:1: the time is a number of seconds from 0 up, not \"inf\""},
        {"at frame 1",
         "play.txt:1: an action follows the time: click, press, release, drag, key or axis"},
        {"at frame 1 tap 1 2",
         "play.txt:1: unknown action \"tap\" (click, press, release, drag, key or axis)"},
        {"at frame 1 click", "play.txt:1: click expects an object path or a screen point \"X Y\""},
        {"at frame 1 press 10", "play.txt:1: press: a screen point is two numbers, \"X Y\""},
        {"at frame 1 release 10 top",
         "play.txt:1: release: a screen point is two numbers, \"X Y\""},
        {"at frame 1 drag 1 2",
         "play.txt:1: drag (to) expects an object path or a screen point \"X Y\""},
        {"at frame 1 click \"Canvas/Play",
         "play.txt:1: the quoted path \"Canvas/Play has no closing quote"},
        {"at frame 1 click 1 2 3", "play.txt:1: unexpected \"3\" after the action"},
        {"at frame 1 key down", "play.txt:1: key down and key up expect a key name"},
        {"at frame 1 key hold A",
         "play.txt:1: key expects \"down NAME\" or \"up NAME\", not \"hold\""},
        {"at frame 1 key down Spacebar", "play.txt:1: no key is named \"Spacebar\""},
        {"at frame 1 axis Steer 1", "play.txt:1: no axis is named \"Steer\""},
        {"at frame 1 axis Horizontal", "play.txt:1: axis expects a value after the name"},
        {"at frame 1 axis Horizontal nan",
         "play.txt:1: the value of an axis is a finite number, not \"nan\""},
        // Comments and blank lines count as lines; a quoted number is a path; CRLF ends are fine.
        {"# warm up\n\n  at frame 1 click \"5\" \r\nat time 0.5 key up q\nat frame 9 key up F13",
         "play.txt:5: no key is named \"F13\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
    EXPECT_EQ(ParseError(""), "(no error)");
}

class InputScriptPlayTest : public UiTest {
protected:
    // Both outlast a test: a key or axis left set by one test could otherwise be seen in the first
    // frames of the next.
    InputScriptPlayTest() {
        Heard().clear();
        Input::Reset();
    }
};

TEST_F(InputScriptPlayTest, EventsReachTheUiAndTheFrameStepsOfTheirFrame) {
    Canvas& canvas = MakeCanvas();
    Make<Image>("Handle", canvas, {{0, 0}, {0, 0}, {100, 100}})
        .gameObject()
        .AddComponent<DragEar>();
    Make<Image>("Drop Zone", canvas, {{0, 0}, {0, 0}, {500, 100}});
    GameObject::Create("Ear").AddComponent<InputEar>();
    // The drag is one line but takes six frames: pressed in frame 2, moved a quarter of the way
    // from x 100 to 500 in each of frames 3 to 6, released in frame 7. The other lines play
    // meanwhile. Key names match in any case, so "space" and "SPACE" are one key.
    InputScript script = InputScript::Parse(
        "at frame 2 drag Canvas/Handle \"Canvas/Drop Zone\"\n"
        "at frame 3 key down space\n"
        "at frame 3 click Canvas/Gone\n"
        "at time 0.06 axis Vertical 1\n"  // the fourth frame of 1/60 s
        "at frame 4 key up SPACE\n"
        "at frame 9 click 100 100\n",
        "play.txt");
    InstallInputStep(script);
    Input::Install();
    // One frame more than the last line needs, to show the axis still held in frame 10.
    for (int i = 0; i < 10; ++i) world.Frame();

    EXPECT_EQ(
        Heard(),
        (std::vector<std::string>{
            "2 Handle:down",     "3 Handle:begin",    "3 Handle:drag 200", "3 Space down",
            "4 Handle:drag 300", "4 Space up",        "4 Vertical 1.00",   "5 Handle:drag 400",
            "5 Vertical 1.00",   "6 Handle:drag 500", "6 Vertical 1.00",   "7 Handle:up",
            "7 Handle:end",      "7 Vertical 1.00",   "8 Vertical 1.00",   "9 Handle:down",
            "9 Handle:up",       "9 Handle:click",    "9 Vertical 1.00",   "10 Vertical 1.00",
        }));
    // An object that is not there is one logged error when its line plays. The lines after it
    // still play, and the script still finishes.
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.lines()[0].text, "play.txt:3: no object at \"Canvas/Gone\"");
    EXPECT_TRUE(script.Finished());
}

// Lines need not come in the order they are due; events due in one frame play in the order of
// their lines, "at frame" and "at time" alike (the last axis value of a frame is the one seen).
TEST_F(InputScriptPlayTest, EventsPlayWhenDueWhateverTheirLinesOrder) {
    GameObject::Create("Ear").AddComponent<InputEar>();
    // Frames 3 and 6 each get two values. 0.04 s comes after frame 2 (0.033 s) and before frame 3,
    // so the -1 follows the 1 of the line above it and wins. 0.09 s falls due in frame 6, where
    // the -0.5 of the later line wins.
    InputScript script = InputScript::Parse(
        "at frame 8 axis Vertical 0.5\n"
        "at frame 3 axis Vertical 1\n"
        "at time 0.04 axis Vertical -1\n"  // the third frame's time is 0.05 s
        "at time 0.09 axis Vertical 1\n"   // the sixth frame's is 0.1 s
        "at frame 6 axis Vertical -0.5\n",
        "play.txt");
    InstallInputStep(script);
    Input::Install();
    for (int i = 0; i < 9; ++i) {
        // Checked before the frame runs: at i == 8 eight frames have been played, the one with the
        // last event included.
        EXPECT_EQ(script.Finished(), i == 8) << i;  // the first line's event is the last due
        world.Frame();
    }
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"3 Vertical -1.0", "4 Vertical -1.0", "5 Vertical -1.0",
                                        "6 Vertical -0.5", "7 Vertical -0.5", "8 Vertical 0.50",
                                        "9 Vertical 0.50"}));
    EXPECT_TRUE(script.Finished());
}

// A long script costs a frame nothing for the events still to come.
TEST_F(InputScriptPlayTest, AFrameDoesNotLookAtEventsThatAreNotDue) {
    std::string text;
    for (int i = 0; i < 200'000; ++i) text += "at frame 1000000 key down A\n";
    InputScript script = InputScript::Parse(text, "long.txt");
    const auto start = std::chrono::steady_clock::now();
    // Play is called without running the world, so no frame nears 1000000 and nothing falls due.
    // Looking at each event each time would make 200,000 times 60,000, or 12 billion, looks.
    for (int frame = 0; frame < 60'000; ++frame) script.Play();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Looking at every waiting event each frame takes about half a minute.
    EXPECT_LT(spent.count(), 2.0);
    // The events are still waiting, so the speed was not won by dropping them.
    EXPECT_FALSE(script.Finished());
}

TEST(InputScript, AFileThatIsNotARegularFileIsRefusedWithoutOpeningIt) {
    TempDir dir;
    // Opening a named pipe for reading waits until something opens it for writing, and nothing
    // here does: a Load that opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        const char* error;
    } cases[] = {
        {dir / "pipe", ": cannot read the input script: it is a named pipe, not a regular file"},
        {dir.path(), ": cannot read the input script: it is a folder, not a regular file"},
        {dir / "none", ": cannot read the input script: No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::Load(c.path);
            ADD_FAILURE() << "read " << c.path;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.path.string() + c.error);
        }
    }
}

}  // namespace
}  // namespace Quarn::App
