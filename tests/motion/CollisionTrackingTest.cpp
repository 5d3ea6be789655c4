// Contact tracking fed by real bodies and colliders, one physics step per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Time.h"
#include "motion/ColliderWatcher.h"
#include "motion/OnCollider.h"
#include "motion/OnCount.h"
#include "motion/OnTrigger.h"
#include "motion/xCollider.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using Engine::BoxCollider;
using Engine::GameObject;
using Engine::LogType;
using Engine::Rigidbody;

// World for the contact tests, with helpers that build boxes, step the frames and record what the
// listeners hear.
class Contacts : public Engine::Testing::WorldTest {
protected:
    Contacts() {
        // The virtual clock advances by exactly one fixed step per frame, so a frame count is also
        // a step count and results do not depend on the speed of the machine.
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(
            static_cast<double>(Engine::Time::fixedDeltaTime())));
    }
    ~Contacts() override {
        world.Reset();  // its disable steps still tell the listeners, which write here
        // Gravity is a global setting and some tests turn it off, so it is put back for whichever
        // test runs next.
        Engine::Physics::SetGravity({0, -9.81f, 0});
    }

    // Adds a collider but no body, so the box stays where it is put unless the caller adds a
    // Rigidbody.
    static GameObject& Box(const char* name, Engine::Vector3 position, Engine::Vector3 size,
                           bool trigger = false) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return g;
    }
    // One unit thick and centred at -0.5, which puts the upper face at y = 0.
    static GameObject& Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    // A box dropped from 1 m onto the floor.
    static GameObject& Dropped(const char* name, float x = 0) {
        // The centre is at 1.5 and half the height is 0.5, so the lower face starts at 1.
        // Different x values keep several boxes from landing on each other.
        GameObject& g = Box(name, {x, 1.5f, 0}, {1, 1, 1});
        g.AddComponent<Rigidbody>();
        return g;
    }
    // Runs until the condition holds; false when it never did.
    template <class F>
    bool RunUntil(F condition, int frames = 100) {
        // The condition is tested before each frame, so one that already holds costs no step; the
        // check after the loop covers the last frame.
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            world.Run(1);
        }
        return condition();
    }

    // Lines from xCollider listeners in the order received, such as "Floor began Box".
    std::vector<std::string> heard;
    // The same kind of record for ColliderWatcher listeners, filled through Watch.
    std::vector<std::string> journal;
    void Listen(xCollider& x) {
        // The listener keeps references to x and to the fixture, so both must be alive whenever it
        // can fire, including during the world reset.
        x.onCollider.Add(this, [this, &x](xCollider& other, bool begun) {
            heard.push_back(x.gameObject().name + (begun ? " began " : " ended ") +
                            other.gameObject().name);
        });
    }
};

TEST_F(Contacts, TrackedObjectsListEachOtherAndDisablingEndsBothSides) {
    auto& floor = Floor().AddComponent<xCollider>();
    GameObject& box = Dropped("Box");
    auto& crate = box.AddComponent<xCollider>();
    Listen(floor);
    Listen(crate);
    ASSERT_TRUE(RunUntil([&] { return crate.Contains(floor); }));
    EXPECT_TRUE(floor.Contains(crate));
    // One beginning per side, not one per contact point or per frame.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(log.Has(LogType::Log, "Box.OnCollisionEnter: Floor"));

    // A second beginning changes nothing and tells no one.
    crate.OnColliderStatus(&floor, true);
    // A null other is ignored as well, so neither call may change the list or reach a listener.
    crate.OnColliderStatus(nullptr, false);
    EXPECT_EQ(crate.Count(), 1);
    EXPECT_EQ(heard.size(), 2u);

    heard.clear();
    crate.SetEnabled(false);
    // The other side is told first, then the object being disabled. No frame runs in between, so
    // the lists are empty as soon as SetEnabled returns.
    EXPECT_EQ(heard, (std::vector<std::string>{"Floor ended Box", "Box ended Floor"}));
    EXPECT_EQ(crate.Count(), 0);
    EXPECT_EQ(floor.Count(), 0);
    // Enabled again, the pair still touches: no new beginning until contact is made anew.
    crate.SetEnabled(true);
    world.Run(10);
    EXPECT_EQ(crate.Count(), 0);
    // Still the two endings from the disabling; nothing has been added since.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Contacts, ABodyThroughATriggerBeginsAndEndsOnceOnEachSide) {
    // Without gravity the ball keeps its height and flies straight through the gate.
    Engine::Physics::SetGravity({0, 0, 0});
    auto& gate = Box("Gate", {0, 0, 0}, {1, 4, 4}, true).AddComponent<xCollider>();
    GameObject& ball = Box("Ball", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto& tracked = ball.AddComponent<xCollider>();
    Listen(gate);
    Listen(tracked);
    // The gate reaches from x = -0.5 to 0.5 and the ball is 0.25 from centre to face, so they
    // overlap while the ball's centre is between -0.75 and 0.75. From -3 at speed 5 that is from
    // about 0.45 s to 0.75 s.
    ball.AddComponent<Rigidbody>().SetVelocity({5, 0, 0});
    world.Run(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"Gate began Ball", "Ball began Gate",
                                               "Gate ended Ball", "Ball ended Gate"}));
}

TEST_F(Contacts, OnColliderFiresForObjectsThatCount) {
    GameObject& floor = Floor();
    // The filter on the same object takes its enters and exits from this tracker.
    floor.AddComponent<xCollider>();
    auto& filter = floor.AddComponent<OnCollider>();
    filter.otherTag = Engine::Array<std::string>::New(1);
    filter.otherTag[0] = "Player";
    int enters = 0, exits = 0;
    filter.onEnter.AddListener(this, [&enters] { ++enters; });
    filter.onExit.AddListener(this, [&exits] { ++exits; });

    GameObject& player = Dropped("Hero", -3);
    player.tag = "Player";
    auto& hero = player.AddComponent<xCollider>();
    // The rock is tracked by the floor but does not carry the tag, so the count reaches 2 while
    // enters stays at 1.
    Dropped("Rock", 3).AddComponent<xCollider>();
    ASSERT_TRUE(RunUntil([&] { return floor.GetComponent<xCollider>()->Count() == 2; }));
    EXPECT_EQ(enters, 1);
    // The exit travels from the hero's tracker to the floor's and on to the filter within this
    // call, with no frame run.
    hero.SetEnabled(false);
    EXPECT_EQ(exits, 1);
}

TEST_F(Contacts, NamesAndTagsDecideWhichObjectsCount) {
    // The probe has no collider: IsValid is called directly, so the outcome depends just on the
    // two lists and the other object.
    GameObject& probe = GameObject::Create("Probe");
    auto& filter = probe.AddComponent<OnTrigger>();
    auto list = [](std::vector<std::string> items) {
        auto a = Engine::Array<std::string>::New(items.size());
        for (int i = 0; i < a.Length(); ++i) a[i] = items[static_cast<std::size_t>(i)];
        return a;
    };
    GameObject& other = GameObject::Create("Car");
    other.tag = "Player";
    // With both lists null or empty everything counts. Otherwise one match in either list is
    // enough: the names Bus and Car accept the car although the tag Enemy does not fit it.
    struct Case {
        Engine::Array<std::string> names, tags;
        bool counts;
    } cases[] = {
        {nullptr, nullptr, true},
        {list({}), list({}), true},
        {list({"Car"}), nullptr, true},
        {list({"car"}), nullptr, false},  // case-sensitive
        {list({"Bus", "Car"}), list({"Enemy"}), true},
        {nullptr, list({"Player"}), true},
        {list({"Bus"}), list({"Enemy"}), false},
        {list({""}), nullptr, false},
    };
    for (const Case& k : cases) {
        filter.otherName = k.names;
        filter.otherTag = k.tags;
        EXPECT_EQ(filter.IsValid(other), k.counts)
            << k.names.Length() << " names, " << k.tags.Length() << " tags";
    }
}

TEST_F(Contacts, OnTriggerFiresForTheBodiesPassingThroughThatCount) {
    Engine::Physics::SetGravity({0, 0, 0});
    GameObject& gate = Box("Gate", {0, 0, 0}, {1, 4, 4}, true);
    auto& filter = gate.AddComponent<OnTrigger>();
    filter.otherName = Engine::Array<std::string>::New(1);
    filter.otherName[0] = "Ball";
    std::vector<std::string> fired;
    filter.onEnter.AddListener(this, [&fired] { fired.emplace_back("enter"); });
    filter.onExit.AddListener(this, [&fired] { fired.emplace_back("exit"); });
    // Ball and rock fly at y = 1 and y = -1, both inside the gate's height of -2 to 2 and too far
    // apart to touch. Both cross the trigger, and the name filter alone keeps the rock out of the
    // record.
    Box("Ball", {-3, 1, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<Rigidbody>().SetVelocity({5, 0, 0});
    Box("Rock", {-3, -1, 0}, {0.5f, 0.5f, 0.5f}).AddComponent<Rigidbody>().SetVelocity({5, 0, 0});
    world.Run(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(Contacts, OnCountFiresOnlyOnExactLandings) {
    GameObject& g = GameObject::Create("Counter");
    // Kept inactive while the limit and the listeners are set; otherwise the count would start,
    // and fire its first event, before anyone listens.
    g.SetActive(false);
    auto& count = g.AddComponent<OnCount>();
    count.valueMax = 3;
    std::vector<std::string> fired;
    count.onMin.AddListener(this, [&fired] { fired.emplace_back("min"); });
    count.onMax.AddListener(this, [&fired] { fired.emplace_back("max"); });
    g.SetActive(true);  // created on the lower mark
    EXPECT_EQ(fired, (std::vector<std::string>{"min"}));

    // Each step starts from the count the one before it left. An event needs an exact landing from
    // the right direction: going from 2 to 4 passes the upper mark silently, coming down from 4 to
    // 3 is silent too, and adding 0 while on 3 fires max again.
    struct Step {
        int add, count;
        const char* fires;
    } steps[] = {
        {1, 1, ""},    {1, 2, ""},   {1, 3, "max"}, {-3, 0, "min"},
        {2, 2, ""},    {2, 4, ""},   {-1, 3, ""},  // down onto the upper mark: nothing
        {0, 3, "max"}, {-4, -1, ""}, {1, 0, ""},   // up onto the lower mark: nothing
    };
    for (const Step& s : steps) {
        fired.clear();
        count.AddCount(s.add);
        EXPECT_EQ(count.valueCurrent, s.count);
        EXPECT_EQ(fired.empty() ? "" : fired[0], std::string(s.fires)) << "add " << s.add;
        // The comparison above reads just the first entry, so this rules out a second event from
        // the same step.
        EXPECT_LE(fired.size(), 1u);
    }
    // The count survives disabling.
    count.SetEnabled(false);
    count.SetEnabled(true);
    EXPECT_EQ(count.valueCurrent, 0);
}

// Two watched objects and their listeners' journal.
class Watched : public Contacts {
protected:
    // Call this once the object has its collider and any body, because the watcher checks for them
    // as it is added. The listeners capture the object by reference, so it must outlive them.
    ColliderWatcher& Watch(GameObject& g) {
        auto& w = g.AddComponent<ColliderWatcher>();
        w.AddListenerEnter([this, &g](Engine::Collider& other) {
            journal.push_back(g.name + " enter " + other.gameObject().name);
        });
        w.AddListenerExit([this, &g](Engine::Collider& other) {
            journal.push_back(g.name + " exit " + other.gameObject().name);
        });
        return w;
    }
};

TEST_F(Watched, ContactsAreListedAndDisablingEndsThemOnBothSides) {
    GameObject& floor = Floor();
    auto& ground = Watch(floor);
    GameObject& box = Dropped("Box");
    auto& crate = Watch(box);
    ASSERT_TRUE(RunUntil([&] { return crate.Count() == 1; }));
    EXPECT_EQ(ground.Count(), 1);
    EXPECT_TRUE(crate.Contains(*floor.GetComponent<BoxCollider>()));
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_TRUE(log.Has(LogType::Log, "Box.OnCollisionEnter"));
    EXPECT_TRUE(log.Has(LogType::Log, "Floor.OnCollisionEnter"));

    journal.clear();
    // Drops the lines from the landing, so the checks below see just what the disabling writes.
    log.Clear();
    crate.SetEnabled(false);
    // Disabling the watcher switches its collider off too, which is why physics also ends the pair
    // later.
    EXPECT_FALSE(box.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(journal, (std::vector<std::string>{"Floor exit Box", "Box exit Floor"}));
    EXPECT_TRUE(log.Has(LogType::Log, "Floor.RemoveCollider: newCount=0"));
    EXPECT_TRUE(log.Has(LogType::Log, "Box.RemoveCollider: newCount=0"));
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(crate.Count(), 0);
    // The physics world's own end of the pair finds it gone already, which is no fault.
    world.Run(3);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(journal.size(), 2u);

    // Enabled again: the collider is back and the contact begins anew.
    crate.SetEnabled(true);
    EXPECT_TRUE(box.GetComponent<BoxCollider>()->enabled());
    // Switching the collider back on makes physics report a new contact, so both lists fill again
    // without the box being moved.
    ASSERT_TRUE(RunUntil([&] { return crate.Count() == 1; }));
    EXPECT_EQ(ground.Count(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(Watched, AnUnwatchedOtherIsListedWithAComplaint) {
    auto& ground = Watch(Floor());
    GameObject& pallet = GameObject::Create("Pallet");
    GameObject& box = Dropped("Box");
    // The parent matters for the log line, which names the box and then the pallet above it.
    box.transform().SetParent(&pallet.transform());
    ASSERT_TRUE(RunUntil([&] { return ground.Count() == 1; }));
    EXPECT_TRUE(log.Has(LogType::Error,
                        "ERROR: ColliderOther does not contain ColliderWatcher: Box Pallet"));
    // The complaint does not stop the contact: it is listed and the enter listener runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"Floor enter Box"}));

    // Disabled: the other side has no watcher to tell; this side still forgets it.
    ground.SetEnabled(false);
    EXPECT_TRUE(log.Has(LogType::Error, "ERROR: No attached ColliderWatcher"));
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Floor enter Box", "Floor exit Box"}));
}

TEST_F(Watched, InconsistentChangesAreLogLinesAndChangeNothing) {
    GameObject& floor = Floor();
    auto& ground = Watch(floor);
    GameObject& box = Dropped("Box");
    // The box is watched as well, so the landing itself logs no error and the total of four
    // further down holds.
    Watch(box);
    ASSERT_TRUE(RunUntil([&] { return ground.Count() == 1; }));
    journal.clear();

    // A hand-made event with just the collider filled in, passed straight to the handler to report
    // a contact that is already listed.
    Engine::Collision touch;
    touch.collider = box.GetComponent<BoxCollider>();
    ground.OnCollisionEnter(touch);
    EXPECT_TRUE(log.Has(LogType::Error, "ERROR: Already contains collider: Should never happen"));
    EXPECT_EQ(ground.Count(), 1);
    Engine::Collision stranger;
    // Fifty units up and without a body, so it never touches the floor and cannot be in its list.
    stranger.collider = Box("Stranger", {0, 50, 0}, {1, 1, 1}).GetComponent<BoxCollider>();
    ground.OnCollisionExit(stranger);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "ERROR: List does not contain collider.  It cannot be "
                        "removed.  Should never happen."));
    EXPECT_EQ(ground.Count(), 1);
    EXPECT_TRUE(journal.empty());

    // Empty braces and nullptr both give an empty function, which is refused when it is added
    // instead of failing when called.
    ground.AddListenerEnter({});
    ground.AddListenerExit(nullptr);
    // One each for the repeated enter, the unknown exit and the two empty listeners.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(log.Has(LogType::Error, "ERROR: Null"));

    // A listed collider destroyed: the physics world ends its pairs on both sides at once.
    Engine::DestroyImmediate(*box.GetComponent<BoxCollider>());
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Floor exit Box", "Box exit Floor"}));
    // Still four: destroying the collider reaches each watcher once, so neither finds the contact
    // missing.
    EXPECT_EQ(log.Count(LogType::Error), 4);
}

TEST_F(Watched, TheWatcherMustSitWithItsColliderAndBody) {
    GameObject& bare = GameObject::Create("Bare");
    // The check runs as the component is added; no frame is needed for the error to appear.
    bare.AddComponent<ColliderWatcher>();
    EXPECT_TRUE(log.Has(LogType::Error, "ERROR: No collider"));

    const char* nested =
        "ERROR: The rigidbody, ColliderWatcher, and collider must all be attached to the same "
        "transform.  They cannot be nested";
    GameObject& car = GameObject::Create("Car");
    // The body sits on the parent while collider and watcher sit on the child, which is the
    // nesting the watcher reports.
    car.AddComponent<Rigidbody>();
    GameObject& door = Box("Door", {0, 0, 0}, {1, 1, 1});
    door.transform().SetParent(&car.transform());
    door.AddComponent<ColliderWatcher>();
    EXPECT_TRUE(log.Has(LogType::Error, nested));

    log.Clear();
    // A trigger under the same parent passes: the rule on nesting applies to solid colliders. The
    // dropped box passes because its body, collider and watcher share one object.
    GameObject& sensor = Box("Sensor", {0, 0, 0}, {1, 1, 1}, true);
    sensor.transform().SetParent(&car.transform());
    sensor.AddComponent<ColliderWatcher>();
    Dropped("Body").AddComponent<ColliderWatcher>();
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn
