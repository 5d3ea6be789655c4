// Motors started without code: the auto-player beside a motor, and the groups that mirror their
// own enabled state onto sets of objects and motors. Frames of 0.25 s, the game clock stepped
// before everything else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MnTime.h"
#include "engine/object/GameObject.h"
#include "engine/world/Time.h"
#include "support/WorldFixture.h"
#include "tween/RefBaseGroup.h"
#include "tween/RefTweenMotor.h"
#include "tween/TweenAuto.h"
#include "tween/TweenMotor.h"
#include "tween/TweenRecorder.h"

namespace Quarn::Tween::Testing {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Trace = std::vector<std::string>;

// Tests components that start motors from their own enabling and disabling, with no play call in
// the test. An MnTime component on a Managers object turns the 0.25 s virtual clock into the game
// clock that the motors step by. Recorders and, where Listen is called, motor events write to one
// shared trace, which is emptied for each test and read in slices of frames. The auto-player tests
// depend on exact frame counts, because a play is a delayed call that runs after the motors have
// stepped. The group tests run no frames and look at object and motor state right after each
// switch.
class GroupsTest : public Engine::Testing::WorldTest {
protected:
    GroupsTest() {
        trace.clear();
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(0.25));
        GameObject::Create("Managers").AddComponent<MnTime>();
    }

    // Taking the trace also empties it, so a result holds just what was recorded since the last
    // Take.
    Trace Frames(int n) {
        world.Run(n);
        return Take();
    }
};

// A motor of one-second legs that waits to be played, and an auto-player beside it.
constexpr const char* kSwing = R"({"objects": [{"name": "Swing", "components": [
    {"type": "TweenRecorder", "canWork": true},
    {"type": "TweenMotor", "enabled": false, "targets": ["Swing"]},
    {"type": "TweenAuto")";

TEST_F(GroupsTest, TheAutoPlayerSwingsItsMotorWithARestAtEachEnd) {
    // kSwing breaks off inside the TweenAuto component, so a test can add fields to it before
    // closing the JSON.
    auto roots = LoadText(std::string(kSwing) + "}]}]}");
    auto& motor = *roots[0]->GetComponent<TweenMotor>();
    Listen(motor);
    // The play is a delayed call: it runs after the first frame's steps, not in the enable.
    EXPECT_FALSE(motor.enabled());
    EXPECT_EQ(Frames(1), Trace{});
    EXPECT_TRUE(motor.enabled());
    // The play was issued at the end of frame 1, so the leg fills frames 2 to 5. The end events
    // come before the end ratio is pushed.
    EXPECT_EQ(Frames(4), (Trace{"0.25", "0.5", "0.75", "finishForward", "complete", "1"}));
    // Due 1.5 s after the forward play began: two frames of rest.
    EXPECT_EQ(Frames(2), Trace{});
    // The reverse is issued at the end of frame 7, so frames 8 to 11 run back and frame 12 is the
    // first of two rest frames.
    EXPECT_EQ(Frames(5), (Trace{"0.75", "0.5", "0.25", "finishBackward", "complete", "0"}));
    EXPECT_EQ(Frames(1), Trace{}) << "forward again 1.5 s after the reverse began";
    EXPECT_EQ(Frames(2), (Trace{"0.25", "0.5"}));
}

TEST_F(GroupsTest, WithoutItsFlagsTheAutoPlayerPlaysOnceOnEachEnableAndDisable) {
    auto roots =
        LoadText(std::string(kSwing) + R"(, "autoForward": false, "autoReverse": false}]}]})");
    auto& motor = *roots[0]->GetComponent<TweenMotor>();
    auto& automatic = *roots[0]->GetComponent<TweenAuto>();
    // Twelve frames are 3 s, twice the interval of 1.5 s, so a second swing would show in the
    // trace. Without Listen the trace holds ratios and no event names.
    world.Run(12);
    EXPECT_EQ(Take(), (Trace{"0.25", "0.5", "0.75", "1"})) << "forward once, nothing repeats";
    automatic.SetEnabled(false);
    world.Run(12);
    EXPECT_EQ(Take(), (Trace{"0.75", "0.5", "0.25", "0"}));
    EXPECT_EQ(motor.playDirection, -1);
}

TEST_F(GroupsTest, DisablingTheAutoPlayerReplacesItsPendingPlayWithAnImmediateReverse) {
    auto roots = LoadText(std::string(kSwing) + "}]}]}");
    auto& automatic = *roots[0]->GetComponent<TweenAuto>();
    // Frame 1 issues the play, frames 2 to 5 are the leg and frame 6 is rest, which leaves the
    // reverse one frame short of due.
    world.Run(6);  // forward played and done; the reverse is pending
    ASSERT_TRUE(automatic.IsInvoking("PlayReverse"));
    Take();
    automatic.SetEnabled(false);
    EXPECT_TRUE(automatic.IsInvoking("PlayReverse")) << "replaced, due now";
    // Even a call due now waits until the motors of this frame have stepped, so the first ratio
    // comes a frame later.
    EXPECT_EQ(Frames(1), Trace{});
    EXPECT_EQ(Frames(1), (Trace{"0.75"})) << "backward from the next frame on";
    // Disabled, it schedules no further swing.
    EXPECT_FALSE(automatic.IsInvoking());
    // Twenty frames are 5 s, long enough for a further swing to show up if one were still
    // scheduled.
    EXPECT_EQ(Frames(20), (Trace{"0.5", "0.25", "0"}));

    // Enabled again, it plays forward from where the motor stands.
    automatic.SetEnabled(true);
    // Enabling queues the forward play, and the reverse is not pending at this point.
    EXPECT_FALSE(automatic.IsInvoking("PlayReverse"));
    world.Run(2);
    EXPECT_EQ(Take(), (Trace{"0.25"}));
}

TEST_F(GroupsTest, AnAutoPlayerWithoutAMotorSaysSo) {
    GameObject& g = GameObject::Create("Lonely");
    g.AddComponent<TweenAuto>();
    // Ten frames are 2.5 s, past one interval of 1.5 s, so the count of one below also shows that
    // the error does not come back with the next swing.
    world.Run(10);
    EXPECT_TRUE(
        log.Has(LogType::Error, "TweenAuto on Lonely: no TweenMotor on its object to play"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(GroupsTest, AnObjectGroupShowsFollowersHidesOpposersAndSwitchesOffItsFalseSet) {
    auto roots = LoadText(R"({"objects": [
      {"name": "A", "active": false}, {"name": "B"}, {"name": "C"},
      {"name": "Group", "components": [
        {"type": "RefGameObject", "True": ["A"], "Inverse": ["B"], "False": ["C", null]}]}
    ]})");
    GameObject &a = *roots[0], &b = *roots[1], &c = *roots[2];
    auto& group = *roots[3]->GetComponent<RefGameObject>();
    // Its first enable, when the level woke, acted already.
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_FALSE(c.activeSelf());
    EXPECT_TRUE(
        log.Has(LogType::Error, "RefGameObject on Group: slot 1 of False holds no scene object"));

    group.SetEnabled(false);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(c.activeSelf()) << "left alone when switched off";
    // Switched on by hand first, or the enable below would have nothing visible to do to the False
    // set.
    c.SetActive(true);
    group.SetEnabled(true);
    EXPECT_FALSE(c.activeSelf());

    // Cleared while the group is on, so A is shown and B hidden, and the ignored disable has to
    // leave them that way.
    group.canWork = false;
    group.SetEnabled(false);
    EXPECT_TRUE(a.activeSelf()) << "a group that cannot work changes nothing";
    EXPECT_FALSE(b.activeSelf());
    group.EditorSetActived(false);  // posing by hand still works
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

struct PlainGroup : RefBaseGroup {};
// Registered at namespace scope, before any test runs, because components are created by their
// registered type.
const Engine::Registered<PlainGroup> plainGroupRegistered("TestPlainGroup");

TEST_F(GroupsTest, TheBaseGroupOnlyLogsWhatItWasAskedToDo) {
    GameObject& g = GameObject::Create("Plain");
    auto& group = g.AddComponent<PlainGroup>();
    group.SetEnabled(false);
    group.EditorSetActived(true);
    // The first line comes from AddComponent, which enables the new group at once.
    const std::vector<std::string> expected = {"SetActived: True", "SetActived: False",
                                               "EditorSetActived: True"};
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, expected);
}

TEST_F(GroupsTest, AMotorGroupPlaysItsSetsForwardAndBackWithItsOwnState) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Front", "components": [{"type": "TweenMotor", "enabled": false},
                                       {"type": "TweenMotor", "enabled": false}]},
      {"name": "Back", "components": [{"type": "TweenMotor", "enabled": false}]},
      {"name": "Off", "components": [{"type": "TweenMotor", "enabled": false}]},
      {"name": "Late", "components": [{"type": "TweenMotor", "enabled": false}]},
      {"name": "Group", "components": [
        {"type": "RefTweenMotor", "True": ["Front"], "Inverse": ["Back"], "False": ["Off"]}]}
    ]})");
    auto motors = [&](int root) {
        std::vector<TweenMotor*> found;
        roots[static_cast<std::size_t>(root)]->GetComponents(found);
        return found;
    };
    auto& group = *roots[4]->GetComponent<RefTweenMotor>();
    auto expectPlaying = [&](int root, float direction) {
        // Front carries two motors, so this also checks that a group plays each motor of an object
        // and not just the first.
        for (TweenMotor* m : motors(root)) {
            EXPECT_TRUE(m->enabled()) << roots[static_cast<std::size_t>(root)]->name;
            EXPECT_EQ(m->playDirection, direction) << roots[static_cast<std::size_t>(root)]->name;
        }
    };
    expectPlaying(0, 1);
    expectPlaying(1, -1);
    expectPlaying(2, -1);

    // Stopped by hand so that an enabled motor afterwards can only have been started by the next
    // switch. No frame runs in this test, so no motor stops by finishing its leg.
    for (int r = 0; r < 3; ++r)
        for (TweenMotor* m : motors(r)) m->SetEnabled(false);
    group.SetEnabled(false);
    expectPlaying(0, -1);
    expectPlaying(1, 1);
    EXPECT_FALSE(motors(2)[0]->enabled()) << "the False set is left alone when switched off";

    // Gathered once: a motor placed in an array later is not played.
    group.True = {Engine::Handle<GameObject>(roots[3])};
    group.SetEnabled(true);
    EXPECT_FALSE(motors(3)[0]->enabled());
    // Front is still played although True no longer names it, because the motors gathered earlier
    // stay in use.
    expectPlaying(0, 1);

    // Posed at the ends without playing.
    for (int r = 0; r < 3; ++r)
        for (TweenMotor* m : motors(r)) m->SetEnabled(false);
    // Works on motors that are stopped: the True set goes to its end, the Inverse and False sets
    // to their start.
    group.EditorSetActived(true);
    EXPECT_EQ(motors(0)[1]->curveValue(), 1);
    EXPECT_EQ(motors(1)[0]->curveValue(), 0);
    EXPECT_EQ(motors(2)[0]->normalTime(), 0);
    EXPECT_EQ(motors(0)[0]->normalTime(), 1);
    EXPECT_EQ(motors(1)[0]->playDirection, -1);
    for (int r = 0; r < 3; ++r)
        for (TweenMotor* m : motors(r)) EXPECT_FALSE(m->enabled());
}

}  // namespace
}  // namespace Quarn::Tween::Testing
