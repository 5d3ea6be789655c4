// Every place where the world calls into a component, with that component throwing there once:
// one exception line names type, step and object, and everything else happens as if it had not
// thrown.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/reflect/EventHook.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

using Trace = std::vector<std::string>;

// Notes every call it gets, so that its trace shows what a fault cost it; the trace outlives it.
struct Neighbour : Component {
    Trace* trace = nullptr;
    void Awake() override { trace->push_back("Awake"); }
    void OnEnable() override { trace->push_back("OnEnable"); }
    void Start() override { trace->push_back("Start"); }
    void FixedUpdate() override { trace->push_back("FixedUpdate"); }
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
    void OnDisable() override { trace->push_back("OnDisable"); }
    void OnDestroy() override { trace->push_back("OnDestroy"); }
    void OnApplicationFocus(bool) override { trace->push_back("OnApplicationFocus"); }
    void OnApplicationPause(bool) override { trace->push_back("OnApplicationPause"); }
    void Poke() { trace->push_back("Poke"); }
    static void Bind(TypeBuilder<Neighbour>& t) { t.Method("Poke", &Neighbour::Poke); }
};
const Registered<Neighbour> neighbourRegistered("Neighbour");

// Throws once, at the place named by `where`.
struct Thrower : Component {
    static inline std::string where;
    static inline Notification<> noticed;  // class-wide, raised in its after-frame step
    bool thrown = false;
    EventHook onPing;  // raised in its frame step

    void Throw(const char* place) {
        if (where != place || thrown) return;
        thrown = true;
        throw std::runtime_error("boom");
    }
    void Awake() override { Throw("Awake"); }
    void OnEnable() override { Throw("OnEnable"); }
    void Start() override {
        StartRoutine(Body());
        StartRoutine(Waiting());
        Invoke("Later", 0.05f);
        Throw("Start");
    }
    void FixedUpdate() override { Throw("FixedUpdate"); }
    void Update() override {
        onPing.Raise();
        Throw("Update");
    }
    void LateUpdate() override {
        noticed.Raise();
        Throw("LateUpdate");
    }
    void OnDisable() override { Throw("OnDisable"); }
    void OnDestroy() override { Throw("OnDestroy"); }
    void OnApplicationFocus(bool) override { Throw("OnApplicationFocus"); }
    void OnApplicationPause(bool) override { Throw("OnApplicationPause"); }
    void Poke() { Throw("Poke"); }
    void Later() { Throw("Later"); }
    void Called() { Throw("Called"); }
    Routine Body() {
        co_await NextFrame{};
        Throw("routine");
    }
    Routine Waiting() {
        int checks = 0;
        co_await WaitUntil([this, &checks] {
            if (++checks == 2) Throw("condition");
            return false;
        });
    }
    static void Bind(TypeBuilder<Thrower>& t) {
        t.Method("Poke", &Thrower::Poke)
            .Method("Later", &Thrower::Later)
            .Method("Called", &Thrower::Called);
    }
};
const Registered<Thrower> throwerRegistered("Thrower");

struct Outcome {
    Trace before, t1, t2, after;  // the neighbours' traces
    int listenerCalls = 0, notificationCalls = 0;
    std::int64_t frames = 0;
    bool destroyed = false;
};

class GameFaultTest : public WorldTest {
protected:
    // B, then T with a neighbour on either side of the thrower, then A; five frames with a call
    // by name, focus and pause changes; T and A destroyed in the last one.
    Outcome Run(const std::string& where) {
        world.Reset();
        Time::Reset();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        log.Clear();
        Thrower::where = where;
        Outcome out;
        // Added to an inactive object, so that the trace is in place for the creation step.
        auto neighbour = [](GameObject& g, Trace& trace) {
            g.SetActive(false);
            g.AddComponent<Neighbour>().trace = &trace;
        };
        GameObject& b = GameObject::Create("B");
        neighbour(b, out.before);
        GameObject& t = GameObject::Create("T");
        neighbour(t, out.t1);
        Thrower& thrower = t.AddComponent<Thrower>();
        neighbour(t, out.t2);
        GameObject& a = GameObject::Create("A");
        neighbour(a, out.after);
        b.SetActive(true);
        t.SetActive(true);
        a.SetActive(true);

        HookCall call;
        call.target = Handle<Object>(&thrower);
        call.method = thrower.Type().FindMethod("Called");
        thrower.onPing.calls.push_back(call);
        thrower.onPing.AddListener(this, [&out] {
            ++out.listenerCalls;
            if (Thrower::where == "listener" && out.listenerCalls == 1)
                throw std::runtime_error("boom");
        });
        Thrower::noticed.Add(this, [] {
            if (Thrower::where == "notification") {
                Thrower::where.clear();
                throw std::runtime_error("boom");
            }
        });
        Thrower::noticed.Add(&out, [&out] { ++out.notificationCalls; });

        world.Run(2);
        t.SendMessage("Poke");
        world.RaiseApplicationFocus(false);
        world.RaiseApplicationPause(true);
        world.Run(2);
        Handle<GameObject> ht(&t), ha(&a);
        Destroy(t);
        Destroy(a);
        world.Run(1);

        out.frames = world.FrameIndex();
        out.destroyed = !ht && !ha && !world.Find("T") && !world.Find("A");
        Thrower::noticed.Remove(this);
        Thrower::noticed.Remove(&out);
        world.Reset();  // while the traces are still where the neighbours write
        return out;
    }
};

TEST_F(GameFaultTest, AThrowingCallIsOneLineAndCostsNothingElse) {
    const Outcome clean = Run("");
    ASSERT_EQ(log.Count(LogType::Exception), 0);
    ASSERT_TRUE(clean.destroyed);
    ASSERT_EQ(clean.frames, 5);
    ASSERT_EQ(clean.t1, clean.t2);
    ASSERT_EQ(clean.t1.back(), "OnDestroy");
    ASSERT_EQ(clean.before.size(), clean.t1.size() - 1) << "B is not called by name";
    ASSERT_EQ(clean.after.back(), "OnDestroy");
    ASSERT_EQ(clean.listenerCalls, 5);
    ASSERT_EQ(clean.notificationCalls, 5);

    struct Row {
        const char* where;
        const char* line;
    };
    const Row rows[] = {
        {"Awake", "Thrower.Awake on 'T': boom"},
        {"OnEnable", "Thrower.OnEnable on 'T': boom"},
        {"Start", "Thrower.Start on 'T': boom"},
        {"FixedUpdate", "Thrower.FixedUpdate on 'T': boom"},
        {"Update", "Thrower.Update on 'T': boom"},
        {"LateUpdate", "Thrower.LateUpdate on 'T': boom"},
        {"OnApplicationFocus", "Thrower.OnApplicationFocus on 'T': boom"},
        {"OnApplicationPause", "Thrower.OnApplicationPause on 'T': boom"},
        {"OnDisable", "Thrower.OnDisable on 'T': boom"},
        {"OnDestroy", "Thrower.OnDestroy on 'T': boom"},
        {"Poke", "Thrower.Poke on 'T': boom"},    // a call by name
        {"Later", "Thrower.Later on 'T': boom"},  // a delayed call
        {"routine", "Thrower.routine on 'T': boom"},
        {"condition", "Thrower.routine on 'T': boom"},  // a routine's wait condition
        {"Called", "Thrower.Called on 'T': boom"},      // a hook's configured call
        // A run-time listener's fault reaches the step that raised the hook or notification.
        {"listener", "Thrower.Update on 'T': boom"},
        {"notification", "Thrower.LateUpdate on 'T': boom"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        const Outcome o = Run(row.where);
        ASSERT_EQ(log.Count(LogType::Exception), 1);
        EXPECT_TRUE(log.Has(LogType::Exception, row.line));
        EXPECT_EQ(o.before, clean.before);
        EXPECT_EQ(o.t1, clean.t1);
        EXPECT_EQ(o.t2, clean.t2);
        EXPECT_EQ(o.after, clean.after);
        EXPECT_EQ(o.listenerCalls, clean.listenerCalls);
        EXPECT_EQ(o.notificationCalls, clean.notificationCalls);
        EXPECT_EQ(o.frames, clean.frames);
        EXPECT_TRUE(o.destroyed);
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
