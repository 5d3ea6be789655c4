/*
 * Checks which steps the world calls on a component, in what order and at what moment, along with
 * handles, calls by name and object counts. Recorder components push a line for each step they
 * receive into one process-wide trace, and most tests compare that trace as a whole, so an extra
 * or missing call shows up as well as a misplaced one. A test builds objects in code or from level
 * text, drives the world with Frame or Run, then reads the trace. Because the tests share the
 * trace, the fixture's constructor empties it.
 */
#include <gtest/gtest.h>

#include "engine/reflect/Reflection.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// A function-local static, so it exists on first use and outlives the components. An OnDestroy
// line can therefore still be read after its recorder is gone.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Pushes every step it receives onto the trace, as "<object>.<step>".
struct Recorder : Component {
    std::string label;
    void Note(const char* step) {
        // An empty label falls back to the object's name, which is why the expected lines read
        // "A.Awake" and the like.
        Trace().push_back((label.empty() ? name() : label) + "." + step);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    void Say(std::string text) { Trace().push_back(name() + ".Say " + text); }
    // Binding makes the two methods reachable by name, for SendMessage and Invoke; the step
    // overrides need no binding.
    static void Bind(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label)
            .Method("Ping", &Recorder::Ping)
            .Method("Say", &Recorder::Say);
    }
};
// Gives the type the name by which level text asks for it, as in "type": "Recorder". Types that
// tests add only through AddComponent, such as Quiet, do without.
const Registered<Recorder> registered("Recorder");

// Overrides no per-frame step, so no step list holds it.
struct Quiet : Component {};

class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() { Trace().clear(); }
};

TEST_F(LifecycleTest, OneFrameRunsTheStepsInOrder) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
    GameObject& g = GameObject::Create("A");
    g.AddComponent<Recorder>();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    // Creation alone gave Awake and OnEnable. Start waits for the first frame and comes ahead of
    // that frame's fixed step.
    world.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start",
                                                 "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    Trace().clear();
    Destroy(g);
    EXPECT_TRUE(Trace().empty()) << "destruction waits for the end of the frame";
    // The condemned object still gets a full round of steps in this frame, and only then OnDisable
    // and OnDestroy.
    world.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate",
                                                 "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, OnlyOverriddenStepsAreWalked) {
    GameObject& g = GameObject::Create("A");
    g.AddComponent<Quiet>();
    EXPECT_EQ(world.StepListSize(Step::Update), 0u);
    g.AddComponent<Recorder>();
    EXPECT_EQ(world.StepListSize(Step::Update), 1u);
    EXPECT_EQ(world.StepListSize(Step::FixedUpdate), 1u);
    // Recorder does not override OnApplicationFocus, so adding it leaves this list empty.
    EXPECT_EQ(world.StepListSize(Step::ApplicationFocus), 0u);
}

TEST_F(LifecycleTest, ALevelIsCreatedWholeBeforeAnyFirstFrameStep) {
    // Covers four cases: an active parent, its child, an inactive object and a disabled component.
    // C gets nothing at all, while D gets Awake but neither OnEnable nor Start. Awake and OnEnable
    // run as a pair for A before B's turn, and both pairs precede A.Start.
    LoadText(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}],
         "children": [{"name": "B", "components": [{"type": "Recorder"}]}]},
        {"name": "C", "active": false, "components": [{"type": "Recorder"}]},
        {"name": "D", "components": [{"type": "Recorder", "enabled": false}]}
    ]})");
    world.Frame();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                                 "D.Awake", "A.Start", "B.Start", "A.Update",
                                                 "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndActivationWakesOnce) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C");
    child.transform().SetParent(&parent.transform());
    child.AddComponent<Recorder>();
    // No frame has run yet, so Start is still pending. Being switched off and on again costs a
    // second OnEnable, but Start comes just once, in the frame below.
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    world.Frame();
    // This time the child has already started, and reactivation brings OnEnable without another
    // Awake.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.OnDisable",
                                                 "C.OnEnable", "C.Start", "C.Update",
                                                 "C.LateUpdate", "C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsAddedToAnInactiveObjectWakeWhenItActivates) {
    GameObject& g = GameObject::Create("G");
    g.SetActive(false);
    g.AddComponent<Recorder>();
    // Awake is held back too, not just OnEnable, so fields can be set between AddComponent and
    // activation.
    EXPECT_TRUE(Trace().empty());
    g.SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"G.Awake", "G.OnEnable"}));
}

TEST_F(LifecycleTest, HandlesReadNullOnceTheTargetIsDestroyed) {
    GameObject& g = GameObject::Create("G");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&g.transform());
    Handle<GameObject> hg(&g);
    Handle<Recorder> hr(&child.AddComponent<Recorder>());
    // Destroying the parent takes the child and its components along, so the handle to the child's
    // recorder goes null as well.
    Destroy(g);
    EXPECT_TRUE(hg && hr) << "still there until the end of the frame";
    world.Frame();
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.Get(), nullptr);
    // A new object in the freed slot is not reachable through the old handle.
    GameObject& again = GameObject::Create("Again");
    EXPECT_FALSE(hg);
    EXPECT_EQ(world.Find("Again"), &again);
}

TEST_F(LifecycleTest, DestroyImmediateActsAtOnce) {
    GameObject& g = GameObject::Create("G");
    Recorder& r = g.AddComponent<Recorder>();
    Handle<Recorder> h(&r);
    // Removes only the component; its object stays alive and can still be queried. OnDestroy has
    // run by the time the call returns, and r must not be used from here on.
    DestroyImmediate(r);
    EXPECT_FALSE(h);
    EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Trace().back(), "G.OnDestroy");
}

TEST_F(LifecycleTest, ChangesDuringAWalkAreSafe) {
    struct Killer : Component {
        Handle<GameObject> victim;
        bool spawn = false;
        void Update() override {
            // Deactivates another object while the Update walk is under way. In the second frame
            // the handle is still valid, and repeating the call adds nothing to the trace.
            if (victim) victim->SetActive(false);
            if (spawn) {
                // Cleared before the object is created, so that the second frame does not spawn
                // another.
                spawn = false;
                GameObject::Create("Spawned").AddComponent<Recorder>();
            }
        }
    };
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    // B's recorder is added ahead of the killer although A was created first. The expected trace
    // needs B.Update to come before B.OnDisable, so keep this order.
    b.AddComponent<Recorder>();
    Killer& k = a.AddComponent<Killer>();
    k.victim = &b;
    k.spawn = true;
    Trace().clear();
    world.Frame();
    // B was walked before A's update deactivated it; Spawned joins the walks after its
    // creation (the after-frame step at once) and starts next frame.
    world.Frame();
    // FixedUpdate shows up only in the second frame: this test leaves the fixed step at its
    // default, and none falls due in the first. B gets no LateUpdate, being inactive by then.
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "B.Start", "B.Update", "B.OnDisable", "Spawned.Awake",
                           "Spawned.OnEnable", "Spawned.LateUpdate", "Spawned.Start",
                           "Spawned.FixedUpdate", "Spawned.Update", "Spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, SendMessageAndDelayedCallsByName) {
    GameObject& g = GameObject::Create("G");
    Recorder& r = g.AddComponent<Recorder>();
    g.AddComponent<Quiet>();
    Trace().clear();
    // The result is the number of components that took the call: Recorder has the method and Quiet
    // does not, giving 1. An unknown name gives 0.
    EXPECT_EQ(g.SendMessage("Ping"), 1);
    EXPECT_EQ(g.SendMessage("Say", Value(std::string("hi"))), 1);
    EXPECT_EQ(g.SendMessage("Missing"), 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"G.Ping", "G.Say hi"}));

    Trace().clear();
    r.Invoke("Ping", 0.05f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    EXPECT_TRUE(r.IsInvoking());
    world.Run(2);  // 0.033 s
    // The trace also holds the steps of the frames that ran, so these checks search for or count
    // the one line instead of comparing the whole.
    EXPECT_TRUE(std::find(Trace().begin(), Trace().end(), "G.Ping") == Trace().end());
    // Four frames make 0.067 s, past the 0.05 s delay, and the call is made once and then
    // forgotten.
    world.Run(2);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "G.Ping"), 1);
    EXPECT_FALSE(r.IsInvoking("Ping"));

    r.Invoke("Ping", 0.01f);
    r.CancelInvoke("Ping");
    EXPECT_FALSE(r.IsInvoking());
    // Three frames are well past the 0.01 s delay. The count stays at 1 because the trace still
    // holds the earlier call.
    world.Run(3);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "G.Ping"), 1);

    r.Invoke("Say", 0.1f);  // takes an argument: cannot be called by a delayed call
    // No frame runs in between, so the error comes from Invoke itself and not when the delay ends.
    EXPECT_TRUE(log.Contains(LogType::Error, "Recorder.Say couldn't be called"));
}

TEST_F(LifecycleTest, RegistrationRejectsOneMethodNameWithTwoSignatures) {
    struct Twice : Component {
        void A() {}
        void B(int) {}
    };
    TypeInfo info;
    info.name = "Twice";
    TypeBuilder<Twice> b(info);
    b.Method("Do", &Twice::A);
    // Binding the same name again with the same signature is accepted; only a different parameter
    // list under that name throws.
    EXPECT_NO_THROW(b.Method("Do", &Twice::A));
    EXPECT_THROW(b.Method("Do", &Twice::B), std::logic_error);
}

TEST_F(LifecycleTest, TheObjectCountLeavesTemplatesOut) {
    WriteContent("templates/Pair.json",
                 R"({"objects": [{"name": "Pair", "children": [{"name": "Half"}]}]})");
    LoadText(R"({"objects": [{"name": "A"}, {"template": "templates/Pair.json", "name": "Car"}]})");
    EXPECT_EQ(world.ObjectCount(), 3) << "A, Car and Car/Half";
    GameObject& clone = Instantiate(*Template::Load("templates/Pair.json"));
    // The clone adds Pair and Half, 3 + 2 = 5. Each DestroyImmediate below removes a parent with
    // its child, 5 - 2 - 2 = 1, which leaves A.
    EXPECT_EQ(world.ObjectCount(), 5);
    DestroyImmediate(clone);
    DestroyImmediate(*world.Find("Car"));
    EXPECT_EQ(world.ObjectCount(), 1);
}

TEST_F(LifecycleTest, ApplicationNotificationsReachListeners) {
    struct Focus : Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    GameObject& g = GameObject::Create("G");
    Focus& f = g.AddComponent<Focus>();
    world.RaiseApplicationFocus(false);
    g.SetActive(false);
    // The object is inactive now and misses this one, so only the earlier false is in the list.
    world.RaiseApplicationFocus(true);
    EXPECT_EQ(f.seen, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
