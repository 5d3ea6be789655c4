// Trigger and contact notifications from real Bullet bodies, one physics step per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Writes "<object> <step> <other>" for every notification it hears.
struct Listener : Component {
    // The fixture's vector, shared by all listeners, so lines from different objects keep the
    // order in which they came. It must be set before the first notification, because Note uses it
    // unchecked.
    std::vector<std::string>* journal = nullptr;
    std::function<void(const std::string&)> onEvent;  // runs after the line is written
    // The latest contact heard, whether enter, stay or exit. Its contact array is dropped, but the
    // count and the other values remain.
    Collision last;
    // The peaks here and in contactPoints run over all contact notifications, so a later, weaker
    // one does not hide an earlier value.
    float maxImpulse = 0;
    int contactPoints = 0;

    void Note(const char* step, const Collider& other) {
        std::string line = gameObject().name + " " + step + " " + other.gameObject().name;
        journal->push_back(line);
        // A copy: the handler may destroy this component, and the function with it.
        if (auto handler = onEvent) handler(line);
    }
    // Everything is stored before Note is called, since Note runs the handler and the handler may
    // destroy this component. No member may be touched after that call.
    void Contact(const char* step, const Collision& c) {
        last = c;
        // The copy outlives the callback, so it keeps no pointer to the contact array.
        last.contacts = nullptr;
        maxImpulse = std::max(maxImpulse, c.impulse.Magnitude());
        contactPoints = std::max(contactPoints, c.contactCount);
        Note(step, *c.collider);
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override { Contact("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Contact("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Contact("CollisionExit", c); }
};

// Builds boxes that each carry a Listener, and gives the tests one journal to search. Tests
// advance the world by frames and then count whole lines in it.
class PhysicsEventsTest : public WorldTest {
protected:
    PhysicsEventsTest() {
        // The clock advances by the fixed step itself rather than a literal, so frame counts in
        // the tests can be read as step counts even if the step changes.
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
    }
    // Gravity is global to Physics and some tests set it to zero, so it is put back here for the
    // tests that follow.
    ~PhysicsEventsTest() override { Physics::SetGravity({0, -9.81f, 0}); }

    // Makes a static collider; a test that wants a moving object adds a Rigidbody to the result.
    // The size is the full extent about the position: a floor at y = -0.5 with height 1 has its
    // top at y = 0, so a unit box at y = 0.5 starts out just touching it.
    GameObject& Box(const char* name, Vector3 position, Vector3 size, bool trigger = false) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        g.AddComponent<Listener>().journal = &journal;
        return g;
    }
    // The object must have a Listener, as the pointer is not checked.
    static Listener& Ear(GameObject& g) { return *g.GetComponent<Listener>(); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), line));
    }
    // Runs frames until the line appears; the frames it took, or -1.
    int RunUntil(const std::string& line, int frames) {
        // The journal is looked at only after a frame has run, so a line that was already there
        // gives 1, not 0.
        for (int i = 1; i <= frames; ++i) {
            world.Run(1);
            if (Count(line) > 0) return i;
        }
        return -1;
    }

    std::vector<std::string> journal;
};

TEST_F(PhysicsEventsTest, ABoxDroppedOnAStaticBoxTouchesStaysAndKeepsQuietAsleep) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = Box("Box", {0, 2, 0}, {1, 1, 1});
    Rigidbody& body = box.AddComponent<Rigidbody>();

    // The box's underside starts at y = 1.5 and takes about 0.55 s to fall, some 28 frames of 0.02
    // s, so 100 leave ample room.
    ASSERT_GT(RunUntil("Box CollisionEnter Floor", 100), 0);
    EXPECT_EQ(Count("Floor CollisionEnter Box"), 1);
    Listener& ear = Ear(box);
    EXPECT_GT(ear.maxImpulse, 0);
    EXPECT_GT(ear.contactPoints, 0);
    // Falling about 1.5 m: close to 5.4 m/s downwards relative to the floor before the step.
    EXPECT_LT(ear.last.relativeVelocity.y, -4.0f);
    // Each side's Collision describes the other side. The box sees a floor without a body and a
    // downward relative velocity; the floor sees the box's body and the same motion with the
    // opposite sign.
    EXPECT_EQ(ear.last.rigidbody(), nullptr);
    Listener& floor = Ear(*world.Find("Floor"));
    EXPECT_EQ(floor.last.rigidbody(), &body);
    EXPECT_GT(floor.last.relativeVelocity.y, 4.0f);

    world.Run(20);
    // At one stay per step, 20 frames leave no room for a missed one.
    EXPECT_GE(Count("Box CollisionStay Floor"), 20);
    EXPECT_EQ(Count("Box CollisionExit Floor"), 0);
    // Once the box sleeps the pair holds but hears no stay; woken, stay goes on.
    for (int i = 0; i < 300 && !body.IsSleeping(); ++i) world.Run(1);
    ASSERT_TRUE(body.IsSleeping());
    // One more frame passes before the count is taken, so a last stay from around the moment of
    // falling asleep is not mistaken for one heard while asleep.
    world.Run(1);
    int stays = Count("Box CollisionStay Floor");
    world.Run(10);
    EXPECT_EQ(Count("Box CollisionStay Floor"), stays);
    body.WakeUp();
    world.Run(2);
    EXPECT_GT(Count("Box CollisionStay Floor"), stays);
    // Sleeping and waking must not look like a broken contact: still the single enter from the
    // landing, and no exit.
    EXPECT_EQ(Count("Box CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Box CollisionExit Floor"), 0);
}

TEST_F(PhysicsEventsTest, ABodyPassingThroughATriggerEntersStaysAndExitsOnce) {
    // Without gravity the ball keeps to the line y = 0 and its speed of 5 m/s, which the step
    // counts below rely on.
    Physics::SetGravity({0, 0, 0});
    Box("Gate", {0, 0, 0}, {1, 4, 4}, true);
    GameObject& ball = Box("Ball", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    ball.AddComponent<Rigidbody>().SetVelocity({5, 0, 0});
    world.Run(100);  // 2 s: 10 m, well past the gate

    std::vector<std::string> seen;  // the ball's side, stays merged
    for (const std::string& line : journal) {
        // Only neighbouring repeats are merged. A second enter or exit would remain as an extra
        // entry and fail the comparison below. The rfind from position 0 accepts only lines that
        // begin with the ball's name.
        if (line.rfind("Ball ", 0) == 0 && (seen.empty() || seen.back() != line))
            seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Ball TriggerEnter Gate", "Ball TriggerStay Gate",
                                              "Ball TriggerExit Gate"}));
    EXPECT_EQ(Count("Gate TriggerEnter Ball"), 1);
    EXPECT_EQ(Count("Gate TriggerExit Ball"), 1);
    // 1.5 m of overlap at 5 m/s: some 15 steps, less the enter step.
    EXPECT_GT(Count("Gate TriggerStay Ball"), 8);
    EXPECT_EQ(Count("Gate TriggerStay Ball"), Count("Ball TriggerStay Gate"));
    // A pair with a trigger in it must be reported through the trigger callbacks alone.
    for (const std::string& line : journal) EXPECT_EQ(line.find("Collision"), std::string::npos);
}

TEST_F(PhysicsEventsTest, LeavingTheWorldEndsContactsInTheNextDispatch) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // A and B stand 4 m apart, so each touches the floor and never the other.
    GameObject& a = Box("A", {-2, 0.5f, 0}, {1, 1, 1});
    a.AddComponent<Rigidbody>();
    GameObject& b = Box("B", {2, 0.5f, 0}, {1, 1, 1});
    b.AddComponent<Rigidbody>();
    world.Run(5);
    ASSERT_EQ(Count("A CollisionEnter Floor"), 1);
    ASSERT_EQ(Count("B CollisionEnter Floor"), 1);

    // Disabled: both sides hear the exit in the next frame's dispatch, then nothing more.
    a.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Count("A CollisionExit Floor"), 0);
    world.Run(1);
    EXPECT_EQ(Count("A CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionExit A"), 1);
    // Deactivated: its components are asleep, the floor hears.
    b.SetActive(false);
    world.Run(1);
    EXPECT_EQ(Count("Floor CollisionExit B"), 1);
    EXPECT_EQ(Count("B CollisionExit Floor"), 0);
    std::size_t lines = journal.size();
    world.Run(5);
    // The leading space finds A or B as the second name of a line, that is, what the floor hears
    // of them. No step name begins with either letter, so the floor's other lines cannot match by
    // accident.
    for (std::size_t i = lines; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].find(" A"), std::string::npos) << journal[i];
        EXPECT_EQ(journal[i].find(" B"), std::string::npos) << journal[i];
    }
    // Enabled again: a fresh enter.
    a.GetComponent<BoxCollider>()->SetEnabled(true);
    world.Run(2);
    // One enter from the start of the test and one from enabling the collider again.
    EXPECT_EQ(Count("A CollisionEnter Floor"), 2);
}

TEST_F(PhysicsEventsTest, AColliderTurnedTriggerEndsTheContactAndBeginsTheTrigger) {
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1});
    box.AddComponent<Rigidbody>();
    world.Run(3);
    ASSERT_EQ(Count("Box CollisionEnter Floor"), 1);
    // The shapes go on touching throughout; only the kind of the pair changes, and that alone has
    // to end one and begin the other.
    floor.GetComponent<BoxCollider>()->SetIsTrigger(true);
    ASSERT_GT(RunUntil("Box TriggerEnter Floor", 5), 0);
    EXPECT_EQ(Count("Box CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Box"), 1);
    EXPECT_EQ(Count("Floor TriggerEnter Box"), 1);
    // The exit comes before the enter in the same dispatch.
    auto exit = std::find(journal.begin(), journal.end(), "Box CollisionExit Floor");
    auto enter = std::find(journal.begin(), journal.end(), "Box TriggerEnter Floor");
    // For a missing line std::find gives end(), whose index is the journal's size, so an absent
    // exit fails here instead of passing as the earlier one.
    EXPECT_LT(exit - journal.begin(), enter - journal.begin());
}

TEST_F(PhysicsEventsTest, ABodyDestroyedInItsOwnNotificationHearsNoMoreAndItsPartnersHearTheEnd) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = Box("Box", {0, 1, 0}, {1, 1, 1});
    box.AddComponent<Rigidbody>();
    GameObject& other = Box("Other", {3, 1, 0}, {1, 1, 1});
    other.AddComponent<Rigidbody>();
    Ear(box).onEvent = [&box](const std::string&) { Destroy(box); };
    // The two objects are removed by different calls, both made from inside a notification while
    // Note is still running. That is the case Note's copy of the handler is there for.
    Ear(other).onEvent = [&other](const std::string&) { DestroyImmediate(other); };

    // The fall of 0.5 m takes about 0.32 s, some 16 frames. The rest of the 60 give any unwanted
    // later line time to appear.
    world.Run(60);
    EXPECT_EQ(Count("Box CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Other CollisionEnter Floor"), 1);
    // The floor heard both enters, and the end of each contact as the collider went: once, and
    // nothing after it.
    EXPECT_EQ(Count("Floor CollisionEnter Box"), 1);
    EXPECT_EQ(Count("Floor CollisionEnter Other"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Box"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Other"), 1);
    // Two pairs, each with an enter on both sides and an exit on the floor's side: 2 * 3 = 6. A
    // stay, or an exit told to a destroyed object, would make it more.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(world.Find("Box"), nullptr);
    EXPECT_EQ(world.Find("Other"), nullptr);
}

TEST_F(PhysicsEventsTest, ATriggerHearsABodyDestroyedInsideItLeave) {
    Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject& car = Box("Car", {0, 0, 0}, {1, 1, 1});
    // With gravity off the car stays at the zone's centre, so only the changes below can end the
    // pair.
    car.AddComponent<Rigidbody>().SetUseGravity(false);
    world.Run(3);
    ASSERT_EQ(Count("Zone TriggerEnter Car"), 1);
    // Disabled, then destroyed in the same frame: the zone hears one exit, and nothing after.
    car.GetComponent<BoxCollider>()->SetEnabled(false);
    Destroy(car);
    world.Run(1);
    EXPECT_EQ(Count("Zone TriggerExit Car"), 1);
    world.Run(3);
    EXPECT_EQ(Count("Zone TriggerExit Car"), 1);
    // Counting exits would not notice a stay that came after the exit; the last line does.
    EXPECT_EQ(journal.back(), "Zone TriggerExit Car");
}

TEST_F(PhysicsEventsTest, ABodysObjectHearsThePairsOfItsChildrenEnd) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 0.5f, 0});
    // The car is put together by hand because Box would give it a collider of its own. It has only
    // a body and a listener, so whatever it hears comes from the bumper's collider.
    car.AddComponent<Listener>().journal = &journal;
    car.AddComponent<Rigidbody>();
    GameObject& bumper = Box("Bumper", {0, 0.5f, 0}, {1, 1, 1});
    bumper.transform().SetParent(&car.transform());
    world.Run(3);
    ASSERT_EQ(Count("Car CollisionEnter Floor"), 1);
    ASSERT_EQ(Count("Bumper CollisionEnter Floor"), 1);
    // Only the child's collider goes, yet the exit must reach both the child's listener and the
    // one beside the body.
    bumper.GetComponent<BoxCollider>()->SetEnabled(false);
    world.Run(1);
    EXPECT_EQ(Count("Car CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Bumper CollisionExit Floor"), 1);
}

// Which kinds of collider meet: at least one side is part of a body, and a trigger meets any
// collider of a body, and, when it is itself part of a body, static colliders and triggers.
TEST_F(PhysicsEventsTest, WhichKindsOfColliderMeet) {
    Physics::SetGravity({0, 0, 0});
    enum Kind { Static, StaticTrigger, Dynamic, DynamicTrigger, Kinematic, KinematicTrigger };
    // The kind sets two things: whether the collider is a trigger, and which body, if any, is
    // added. The two static kinds get none.
    auto make = [this](const char* name, Kind kind, float x) {
        bool trigger = kind == StaticTrigger || kind == DynamicTrigger || kind == KinematicTrigger;
        GameObject& g = Box(name, {x, 0, 0}, {1, 1, 1}, trigger);
        if (kind == Dynamic || kind == DynamicTrigger) g.AddComponent<Rigidbody>();
        if (kind == Kinematic || kind == KinematicTrigger)
            g.AddComponent<Rigidbody>().SetIsKinematic(true);
    };
    // Where a line is given, only A's side is checked; where it is null, the journal must be
    // empty, so B must have heard nothing either.
    const struct {
        Kind a;
        Kind b;
        const char* heard;  // what a hears of b, or null for nothing
    } cases[] = {
        {Static, StaticTrigger, nullptr},
        {StaticTrigger, StaticTrigger, nullptr},
        {Kinematic, Static, nullptr},
        {Dynamic, Static, "A CollisionEnter B"},
        {Dynamic, StaticTrigger, "A TriggerEnter B"},
        {DynamicTrigger, Static, "A TriggerEnter B"},
        {DynamicTrigger, StaticTrigger, "A TriggerEnter B"},
        {KinematicTrigger, Static, "A TriggerEnter B"},
        {Kinematic, StaticTrigger, "A TriggerEnter B"},
        {Kinematic, Dynamic, "A CollisionEnter B"},
        {DynamicTrigger, DynamicTrigger, "A TriggerEnter B"},
    };
    for (const auto& c : cases) {
        World::Get().Reset();
        // Cleared after the reset, so that lines written while the previous case's objects go do
        // not count towards this one.
        journal.clear();
        make("A", c.a, 0);
        make("B", c.b, 0.5f);  // overlapping by half
        world.Run(2);
        if (c.heard) {
            EXPECT_EQ(Count(c.heard), 1) << c.a << " " << c.b;
        } else {
            // The message is evaluated only when the check fails, and then the journal has a first
            // line to show.
            EXPECT_TRUE(journal.empty()) << c.a << " " << c.b << ": " << journal.front();
        }
    }
}

TEST_F(PhysicsEventsTest, AnObjectMovedToAnotherLayerEndsItsPairs) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1});
    box.AddComponent<Rigidbody>();
    world.Run(3);
    ASSERT_EQ(Count("Box CollisionEnter Floor"), 1);
    box.layer = 5;
    // A single frame has to bring both the exit on the old layer and the new enter.
    world.Run(1);
    EXPECT_EQ(Count("Box CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Box"), 1);
    EXPECT_EQ(Count("Box CollisionEnter Floor"), 2);  // the layers still meet
}

TEST_F(PhysicsEventsTest, AStaticColliderMovedToAnotherLayerMeetsWhatThatLayerMeetsNextStep) {
    // The setting is global to Physics and is undone on the last line of the test.
    Physics::IgnoreLayerCollision(0, 8);
    GameObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // The zone spans y from -1 to 3, so the box resting at 0.5 is well inside from the start. What
    // it hears of the zone depends on the layers alone.
    GameObject& zone = Box("Zone", {0, 1, 0}, {4, 4, 4}, true);
    zone.layer = 8;
    GameObject& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1});
    box.AddComponent<Rigidbody>();
    world.Run(5);
    EXPECT_EQ(Count("Box TriggerEnter Zone"), 0) << "inside it, but on a layer it ignores";
    zone.layer = 0;
    world.Run(1);
    EXPECT_EQ(Count("Box TriggerEnter Zone"), 1);
    EXPECT_EQ(Count("Zone TriggerEnter Box"), 1);
    zone.layer = 8;
    world.Run(1);
    EXPECT_EQ(Count("Box TriggerExit Zone"), 1);

    // The floor on the ignored layer lets the box through at once.
    floor.layer = 8;
    world.Run(1);
    EXPECT_EQ(Count("Box CollisionExit Floor"), 1);
    world.Run(20);
    // About 0.4 s of free fall is some 0.8 m, which takes the centre from 0.5 to below zero. A box
    // still held up would stay near 0.5.
    EXPECT_LT(box.transform().position().y, 0);
    // The fixture's destructor restores only gravity, so this must be reached. The checks above
    // are therefore EXPECTs; a failing ASSERT would return before it.
    Physics::IgnoreLayerCollision(0, 8, false);
}

TEST_F(PhysicsEventsTest, AThrowingHandlerIsOneLineAndTheOtherSideIsStillTold) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& box = Box("Box", {0, 1, 0}, {1, 1, 1});
    box.AddComponent<Rigidbody>();
    // Note writes the line before it calls the handler, so the enter is in the journal although
    // the handler throws. Stays do not throw, which keeps the log at exactly one exception.
    Ear(box).onEvent = [](const std::string& line) {
        if (line == "Box CollisionEnter Floor") throw std::runtime_error("dented");
    };
    world.Run(40);
    EXPECT_EQ(Count("Box CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionEnter Box"), 1);
    // Stays on the floor's side show that the pair lives on after the exception.
    EXPECT_GT(Count("Floor CollisionStay Box"), 0);
    EXPECT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_TRUE(log.Contains(LogType::Exception, "OnCollisionEnter on 'Box': dented"));
}

}  // namespace
}  // namespace Quarn::Engine::Testing
