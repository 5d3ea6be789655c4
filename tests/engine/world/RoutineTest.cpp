/*
 * Checks when a routine resumes after each kind of wait and what ends it early. Waiter's routines
 * and its LateUpdate all write to one list, so the "late" entries mark the frames and show on
 * which side of the after-frame step a routine resumed. Tests start routines on their owner and
 * move time on with world.Run.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Reflection.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

struct Waiter : Component {
    std::vector<std::string> seen;
    bool flag = false;
    int destroyedLocals = 0;

    // Counts its own destruction, which reveals when a routine's frame is freed. The counter is a
    // member of the component, so the frame has to go before the component does.
    struct Local {
        int* counter;
        ~Local() { ++*counter; }
    };

    Routine GameSeconds(float s) {
        seen.push_back("begin");
        co_await WaitForSeconds(s);
        seen.push_back("game " + std::to_string(Time::frameCount()));
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime(s);
        seen.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            seen.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        seen.push_back("end");
    }
    Routine Until() {
        // The condition reads the flag through this each time it is checked, so a test can release
        // the routine from outside.
        co_await WaitUntil([this] { return flag; });
        seen.push_back("until");
    }
    Routine Forever() {
        Local l{&destroyedLocals};
        // Never finishes by itself; it has to be stopped, or end with its owner.
        for (;;) co_await NextFrame{};
    }
    void LateUpdate() override { seen.push_back("late"); }
};

using RoutineTest = WorldTest;

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    Waiter& w = GameObject::Create("W").AddComponent<Waiter>();
    w.StartRoutine(w.GameSeconds(0.05f));
    EXPECT_EQ(w.seen, (std::vector<std::string>{"begin"}));
    world.Run(2);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"begin", "late", "late"}));
    world.Run(1);  // game time 0.05 at frame 3
    EXPECT_EQ(w.seen, (std::vector<std::string>{"begin", "late", "late", "game 3", "late"}));
}

TEST_F(RoutineTest, GameTimeFollowsTheTimeScaleRealTimeDoesNot) {
    Waiter& w = GameObject::Create("W").AddComponent<Waiter>();
    Time::SetTimeScale(0);
    w.StartRoutine(w.GameSeconds(0.01f));
    w.StartRoutine(w.RealSeconds(0.05f));
    world.Run(10);
    // Ten frames give ten "late" entries. The real-time wait ends in frame 3 (3/60 = 0.05 s),
    // while the 0.01 s game-time wait stays pending because game time stands still.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"begin", "late", "late", "real 3", "late", "late",
                                                "late", "late", "late", "late", "late", "late"}));
    Time::SetTimeScale(1);
    world.Run(1);
    // One frame at normal scale adds 0.0167 s, more than the 0.01 s awaited. The last entry is
    // that frame's "late", so the routine's is the one before it.
    EXPECT_EQ(w.seen[w.seen.size() - 2], "game 11");
}

TEST_F(RoutineTest, FramesEndOfFrameAndConditions) {
    Waiter& w = GameObject::Create("W").AddComponent<Waiter>();
    w.StartRoutine(w.Frames());
    w.StartRoutine(w.EndOfFrame());
    RoutineHandle until = w.StartRoutine(w.Until());
    world.Run(2);
    // NextFrame resumes ahead of LateUpdate and WaitForEndOfFrame after it.
    EXPECT_EQ(w.seen, (std::vector<std::string>{"frame 1", "late", "end", "frame 2", "late"}));
    EXPECT_TRUE(until.IsRunning());
    w.flag = true;
    world.Run(2);
    EXPECT_FALSE(until.IsRunning());
    EXPECT_EQ(std::count(w.seen.begin(), w.seen.end(), "until"), 1);
}

TEST_F(RoutineTest, EndsWithItsOwnerAndFreesItsFrame) {
    GameObject& g = GameObject::Create("W");
    Waiter& w = g.AddComponent<Waiter>();
    RoutineHandle a = w.StartRoutine(w.Forever());
    RoutineHandle b = w.StartRoutine(w.Forever());
    world.Run(2);
    w.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    // Stopping destroys the routine's locals at once, without waiting for a frame.
    EXPECT_EQ(w.destroyedLocals, 1);
    w.SetEnabled(false);  // disabling alone keeps routines
    world.Run(1);
    EXPECT_TRUE(b.IsRunning());
    w.SetEnabled(true);
    g.SetActive(false);  // deactivation ends them
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(w.destroyedLocals, 2);

    g.SetActive(true);
    w.StartRoutine(w.Forever());
    Destroy(g);
    world.Run(1);  // destruction at the end of the frame frees the frame too
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    GameObject& g = GameObject::Create("W");
    Waiter& w = g.AddComponent<Waiter>();
    g.SetActive(false);
    // Calling Forever() only creates the routine; its body begins in StartRoutine. Had it begun,
    // its Local would have been built and then counted on destruction.
    EXPECT_FALSE(w.StartRoutine(w.Forever()));
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
    EXPECT_EQ(w.destroyedLocals, 0) << "the routine never ran";
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    struct Thrower : Component {
        Routine Boom() {
            co_await NextFrame{};
            throw std::runtime_error("boom");
        }
    };
    Thrower& t = GameObject::Create("T").AddComponent<Thrower>();
    RoutineHandle h = t.StartRoutine(t.Boom());
    // The routine throws on resuming in the first frame. Run still returns normally after the
    // second, with the exception logged.
    world.Run(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
