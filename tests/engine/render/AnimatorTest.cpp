// Animator controllers from content files, and the animator's state, time and parameters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Writes the one controller file the tests load, anew for each test since gtest builds a fixture
// per test. Its two states differ on purpose in length, looping and speed, and the default state
// is the second one listed, so a loader that took the first would be caught.
class AnimatorTest : public WorldTest {
protected:
    // "Open" sets no "loop" and must stop at its end, while "Closed" loops. "Lit" and "Honk" give
    // no default and must read as false.
    AnimatorTest() {
        WriteContent("animators/Door.json", R"({
  "states": [{"name": "Closed", "length": 1, "loop": true},
             {"name": "Open", "length": 0.5, "speed": 2}],
  "defaultState": "Open",
  "parameters": [{"name": "Speed", "type": "float", "default": 0.5},
                 {"name": "Gear", "type": "int", "default": 2},
                 {"name": "Lit", "type": "bool"},
                 {"name": "Honk", "type": "trigger"}]
})");
    }

    // The text in extra goes in right after the controller's value, inside the component's object,
    // so it has to bring its own leading comma, as in , "speed": 2. The reference returned
    // outlives the local list of roots, because the loaded object stays in the world.
    Animator& LoadDoor(const char* extra = "") {
        auto roots = LoadText(std::string(R"({"objects": [{"name": "Door", "components": [
          {"type": "Animator", "controller": "animators/Door.json")") +
                              extra + "}]}]}");
        return *roots[0]->GetComponent<Animator>();
    }
};

TEST_F(AnimatorTest, StatesAdvanceWithGameTimeAndSpeed) {
    Animator& door = LoadDoor();
    ASSERT_TRUE(door.runtimeAnimatorController());
    // The file holds no name of its own; "Door" is its file name without folder and extension.
    EXPECT_EQ(door.runtimeAnimatorController()->name, "Door");
    AnimatorStateInfo info = door.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Open"));
    // The length is the file's 0.5 s as written. The state's speed of 2 acts on the time that
    // passes, not on the length reported.
    EXPECT_EQ(info.length, 0.5f);
    EXPECT_EQ(info.normalizedTime, 0.0f);

    // 0.1 s of game time at the state's speed 2 over 0.5 s: 0.4 of the state.
    Time::SetClock(std::make_unique<VirtualClock>(0.1));
    world.Frame();
    EXPECT_NEAR(door.GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-5f);
    // Two more frames of 0.4 each would bring the state to 1.2, past its end.
    world.Frame();
    world.Frame();
    // A state that does not loop holds its end.
    EXPECT_EQ(door.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);

    // The second argument is the normalized time to start at, so the count below begins at 0.25
    // and not at 0.
    door.Play("Closed", 0.25f);
    EXPECT_TRUE(door.GetCurrentAnimatorStateInfo().IsName("Closed"));
    door.SetSpeed(0.5f);
    Time::SetTimeScale(2);
    for (int i = 0; i < 15; ++i) world.Frame();
    // 1.5 s of real time, 3 of game time, at half speed over 1 s: 1.5 more, looping on.
    EXPECT_NEAR(door.GetCurrentAnimatorStateInfo().normalizedTime, 1.75f, 1e-4f);

    // Disabled, the animator stands still.
    door.SetEnabled(false);
    // Had this frame counted, it would have added 0.1 s x 2 x 0.5 = 0.1 and shown 1.85, far
    // outside the tolerance.
    world.Frame();
    EXPECT_NEAR(door.GetCurrentAnimatorStateInfo().normalizedTime, 1.75f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersKeepTheirTypes) {
    // The animator's own speed and the parameter called "Speed" are separate values: the scene
    // sets the first to 2, and the second keeps the controller's 0.5.
    Animator& door = LoadDoor(R"(, "speed": 2)");
    EXPECT_EQ(door.speed(), 2.0f);
    EXPECT_EQ(door.GetFloat("Speed"), 0.5f);
    EXPECT_EQ(door.GetInteger("Gear"), 2);
    EXPECT_FALSE(door.GetBool("Lit"));
    door.SetFloat("Speed", 3);
    door.SetInteger("Gear", -1);
    door.SetBool("Lit", true);
    door.SetTrigger("Honk");
    EXPECT_EQ(door.GetFloat("Speed"), 3.0f);
    EXPECT_EQ(door.GetInteger("Gear"), -1);
    EXPECT_TRUE(door.GetBool("Lit"));
    // A trigger may be read through GetBool, though SetBool on one is refused further down.
    EXPECT_TRUE(door.GetBool("Honk"));
    door.ResetTrigger("Honk");
    EXPECT_FALSE(door.GetBool("Honk"));
    // Every call so far matched its parameter's type, so none may have logged an error.
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // Setting a controller, even the same one, starts over.
    door.Play("Closed");
    // The state goes from "Closed" back to the default "Open" and the parameter from 3 back to
    // 0.5. An early return for an unchanged controller would break both.
    door.SetRuntimeAnimatorController(door.runtimeAnimatorController());
    EXPECT_EQ(door.GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(door.GetCurrentAnimatorStateInfo().IsName("Open"));

    // A call that must be refused and the whole text of the line it logs. The cases run in order
    // on the same door, so a change that slipped through in one would still be there for the
    // checks after the loop.
    struct Case {
        std::function<void()> call;
        const char* line;
    } cases[] = {
        {[&] { door.SetFloat("Gear", 1); },
         "Animator.SetFloat on \"Door\": parameter \"Gear\" is a int, not a float"},
        {[&] { EXPECT_EQ(door.GetInteger("Speed"), 0); },
         "Animator.GetInteger on \"Door\": parameter \"Speed\" is a float, not a int"},
        {[&] { door.SetBool("Honk", true); },
         "Animator.SetBool on \"Door\": parameter \"Honk\" is a trigger, not a bool"},
        {[&] { door.SetTrigger("Lit"); },
         "Animator.SetTrigger on \"Door\": parameter \"Lit\" is a bool, not a trigger"},
        {[&] { EXPECT_FALSE(door.GetBool("Horn")); },
         "Animator.GetBool on \"Door\": no parameter \"Horn\""},
        {[&] { door.Play("Ajar"); },
         "Animator.Play on \"Door\": no state \"Ajar\" in controller \"Door\""},
        {[&] { door.SetSpeed(-1); },
         "Animator.speed on \"Door\": refused -1 (must be finite, not below 0)"},
    };
    // The log is emptied before each call so that its size counts this call alone. The size is
    // asserted, not just expected, because the next check reads the first line.
    for (const Case& c : cases) {
        log.Clear();
        c.call();
        ASSERT_EQ(log.lines().size(), 1u) << c.line;
        EXPECT_EQ(log.lines()[0].text, c.line);
    }
    // The refused calls left nothing behind: the trigger is not set by SetBool, the unknown state
    // did not replace "Open", and the speed is still the 2 from the scene.
    EXPECT_FALSE(door.GetBool("Honk"));
    EXPECT_TRUE(door.GetCurrentAnimatorStateInfo().IsName("Open"));
    EXPECT_EQ(door.speed(), 2.0f);

    // Without a controller there is no current state, yet asking for its info is still allowed and
    // simply matches no name.
    door.SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(door.GetCurrentAnimatorStateInfo().IsName("Open"));
    log.Clear();
    door.Play("Open");
    EXPECT_TRUE(log.Has(LogType::Error, "Animator.Play on \"Door\": no controller"));
}

TEST_F(AnimatorTest, BrokenControllerFilesAreLoadErrorsNamingFileAndLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"{}", 1, "a controller needs at least one state"},
        {"{\n\"states\": []}", 2, "a controller needs at least one state"},
        {"{\"states\": [\n{\"length\": 1}]}", 2, "a state needs a \"name\""},
        {"{\"states\": [{\"name\": \"A\",\n \"length\": 0}]}", 2, "must be finite, above 0"},
        {"{\"states\": [{\"name\": \"A\"},\n {\"name\": \"A\"}]}", 2, "two states are named \"A\""},
        {"{\"states\": [{\"name\": \"A\", \"fps\": 30}]}", 1, "unknown member \"fps\" of a state"},
        {"{\"states\": [{\"name\": \"A\"}],\n \"defaultState\": \"B\"}", 2,
         "no state \"B\" to start in"},
        {"{\"states\": [{\"name\": \"A\"}],\n \"parameters\": [{\"name\": \"P\", \"type\": "
         "\"vector\"}]}",
         2, "a parameter's type is \"float\", \"int\", \"bool\" or \"trigger\""},
        {"{\"states\": [{\"name\": \"A\"}], \"parameters\": [\n{\"name\": \"P\"}]}", 2,
         "a parameter needs a \"type\""},
        {"{\"states\": [{\"name\": \"A\"}], \"parameters\": [{\"name\": \"P\", \"type\": "
         "\"int\",\n \"default\": 0.5}]}",
         2, "expected a whole number"},
        {"{\"states\": [{\"name\": \"A\"}], \"parameters\": [{\"name\": \"P\", \"type\": "
         "\"bool\"},\n {\"name\": \"P\", \"type\": \"int\"}]}",
         2, "two parameters are named \"P\""},
        {"{\"states\": [{\"name\": \"A\"}],\n \"layers\": []}", 2,
         "unknown member \"layers\" of an animator controller"},
        {"{\"states\": [{\"name\": \"A\"}]", 1, "(column"},
    };
    // Each case gets a path of its own, Bad0.json, Bad1.json and so on, so no case can be answered
    // by what was loaded for another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = "animators/Bad" + std::to_string(n++) + ".json";
        WriteContent(path, c.text);
        // A load that does not throw is a failure, but the loop goes on to the remaining cases.
        try {
            AnimatorController::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, path);
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
        }
    }
    try {
        LoadText(R"({"objects": [{"name": "Door", "components": [
          {"type": "Animator",
           "controller": "animators/Missing.json"}]}]})");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.line, 3);
        EXPECT_NE(e.message.find("broken animator controller reference"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
