/*
 * Checks a messenger that delivers broadcasts by name. Listeners are registered under a name with
 * an owner pointer and a handler, and what they hear goes into one trace whose content and order
 * the tests compare. Registrations are shared by the whole program, not held by the fixture, so
 * the fixture clears them when it is destroyed. Argument types that do not match show up as error
 * lines in the captured log. Changes made from inside a broadcast and listeners that throw are
 * covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "messenger/Messenger.h"
#include "support/WorldFixture.h"

namespace Quarn::Messenger {
namespace {

using Engine::LogType;
using Lines = std::vector<std::string>;

// A listener that records its calls. The handler chosen fixes the argument type its registration
// expects; Hear and Again both take none, so one owner can hold two distinguishable registrations
// under the same name.
struct Ear {
    std::string name;
    Lines* trace;
    void Hear() { trace->push_back(name); }
    void Again() { trace->push_back(name + " again"); }
    void Flag(bool v) { trace->push_back(name + (v ? " true" : " false")); }
    void Number(int v) { trace->push_back(name + " " + std::to_string(v)); }
    // std::to_string writes a float with six decimals, so -80 is recorded as "-80.000000".
    void Volume(float v) { trace->push_back(name + " " + std::to_string(v)); }
    void Text(const std::string& v) { trace->push_back(name + " " + v); }
    void Point(Engine::Vector3 v) { trace->push_back(name + " " + std::to_string(int(v.y))); }
};

class MessengerTest : public Engine::Testing::WorldTest {
protected:
    // A destructor body runs before the members are destroyed, so the registrations are gone while
    // the ears they point to still exist.
    ~MessengerTest() override { Messenger::Cleanup(); }
    Lines trace;
    // Declared after trace, so the trace they write to outlives them.
    Ear a{"a", &trace}, b{"b", &trace}, c{"c", &trace};
};

TEST_F(MessengerTest, ListenersHearTheirNameInTheOrderAdded) {
    Messenger::AddListener("OnImpact", &b, &Ear::Hear);
    Messenger::AddListener("OnImpact", &a, &Ear::Hear);
    Messenger::AddListener("OnImpact", &a, &Ear::Again);
    Messenger::AddListener("ShotCoin", &c, &Ear::Hear);
    Messenger::Broadcast("OnImpact");
    EXPECT_EQ(trace, (Lines{"b", "a", "a again"}));

    // Removal takes exactly the owner and handler given.
    trace.clear();
    Messenger::RemoveListener("OnImpact", &a, &Ear::Hear);
    Messenger::RemoveListener("OnImpact", &c, &Ear::Hear);  // not a listener of this name
    Messenger::RemoveListener("Nobody", &c, &Ear::Hear);
    Messenger::Broadcast("OnImpact");
    EXPECT_EQ(trace, (Lines{"b", "a again"}));
    // Three were added and one removal matched; the two that matched nothing leave the count
    // alone.
    EXPECT_EQ(Messenger::ListenerCount("OnImpact"), 2);

    trace.clear();
    Messenger::Broadcast("Nobody listens");
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MessengerTest, TypedMessagesPassTheirArgument) {
    Messenger::AddListener("ButtonSiren", &a, &Ear::Flag);
    Messenger::AddListener("LoopCoin", &a, &Ear::Number);
    Messenger::AddListener("refMasterMusic", &a, &Ear::Volume);
    Messenger::AddListener("Name", &a, &Ear::Text);
    Messenger::AddListener("Point", &a, &Ear::Point);
    Engine::GameObject* seen = nullptr;
    // The argument type is spelled out because a lambda, unlike a member function pointer, gives
    // the template nothing to deduce it from.
    Messenger::AddListener<Engine::Handle<Engine::Object>>(
        "Object", &b, [&seen](const Engine::Handle<Engine::Object>& o) {
            seen = dynamic_cast<Engine::GameObject*>(o.Get());
        });
    Messenger::Broadcast("ButtonSiren", true);
    Messenger::Broadcast("LoopCoin", 7);
    Messenger::Broadcast("refMasterMusic", -80.0f);
    // The literal has to arrive as a std::string to match the type Text takes.
    Messenger::Broadcast("Name", "Tarnwick");
    Messenger::Broadcast("Point", Engine::Vector3{1, 2, 3});
    Engine::GameObject& car = Engine::GameObject::Create("Car");
    Messenger::Broadcast("Object", Engine::Handle<Engine::Object>(&car));
    EXPECT_EQ(trace, (Lines{"a true", "a 7", "a -80.000000", "a Tarnwick", "a 2"}));
    EXPECT_EQ(seen, &car);
    // Removal by owner alone needs no handler, which suits a lambda that cannot be named again.
    Messenger::RemoveListener("Object", &b);
    EXPECT_EQ(Messenger::ListenerCount("Object"), 0);
}

TEST_F(MessengerTest, AListenerOfAnotherTypeIsSkippedWithOneErrorLine) {
    Messenger::AddListener("refMasterMusic", &a, &Ear::Volume);
    // The types must match exactly: a float broadcast is not converted for the int listener, and
    // the listener without an argument is not called either.
    Messenger::AddListener("refMasterMusic", &b, &Ear::Number);
    Messenger::AddListener("refMasterMusic", &c, &Ear::Hear);
    Messenger::Broadcast("refMasterMusic", 0.5f);
    EXPECT_EQ(trace, (Lines{"a 0.500000"}));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Messenger: \"refMasterMusic\" was broadcast with float, but a listener "
                        "takes int"));
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Messenger: \"refMasterMusic\" was broadcast with float, but a listener "
                        "takes no argument"));
    log.Clear();
    // With no argument the roles change: c matches now, and the float and int listeners give the
    // two errors.
    Messenger::Broadcast("refMasterMusic");
    EXPECT_EQ(trace, (Lines{"a 0.500000", "c"}));
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

TEST_F(MessengerTest, ChangesDuringABroadcastTakeEffectAsTheySay) {
    // a removes b, which comes after it, and adds c; then broadcasts the name again inside.
    int depth = 0;
    // The outer call records a, swaps b for c and broadcasts again; the inner pass records a and
    // c. Back in the outer pass b is already removed, and c has to wait because it was added
    // during that pass. The trace is therefore a, a, c.
    Messenger::AddListener<>("Button", &a, [&] {
        trace.push_back("a");
        // Lets just the first call through; without it the nested broadcast would recurse without
        // end.
        if (depth++ > 0) return;
        Messenger::RemoveListener("Button", &b, &Ear::Hear);
        Messenger::AddListener("Button", &c, &Ear::Hear);
        Messenger::Broadcast("Button");  // hears the change at once: c, but not b
    });
    Messenger::AddListener("Button", &b, &Ear::Hear);
    Messenger::Broadcast("Button");
    EXPECT_EQ(trace, (Lines{"a", "a", "c"}));
    trace.clear();
    // Any depth above zero keeps the guard shut, so a just records itself and the listeners stay a
    // and c.
    depth = 1;
    Messenger::Broadcast("Button");
    EXPECT_EQ(trace, (Lines{"a", "c"}));
    EXPECT_EQ(Messenger::ListenerCount("Button"), 2);

    // A listener that removes itself and then is added again waits for the next broadcast.
    trace.clear();
    Messenger::AddListener<>("Gyro", &b, [&] {
        trace.push_back("b");
        // The closure still uses its captures after this removal, so a removed listener's function
        // must stay alive until its call returns.
        Messenger::RemoveListener("Gyro", &b);
        Messenger::AddListener("Gyro", &b, &Ear::Again);
    });
    Messenger::Broadcast("Gyro");
    Messenger::Broadcast("Gyro");
    EXPECT_EQ(trace, (Lines{"b", "b again"}));
}

TEST_F(MessengerTest, AListenerThatThrowsCostsTheOthersNothing) {
    // Added first, so hearing b afterwards proves that the exception is held back until the
    // remaining listeners have run.
    Messenger::AddListener<>("OnImpact", &a, [] { throw std::runtime_error("crash"); });
    Messenger::AddListener("OnImpact", &b, &Ear::Hear);
    EXPECT_THROW(Messenger::Broadcast("OnImpact"), std::runtime_error);
    EXPECT_EQ(trace, (Lines{"b"}));
    Messenger::RemoveListener("OnImpact", &a);
    Messenger::Broadcast("OnImpact");
    EXPECT_EQ(trace, (Lines{"b", "b"}));
}

}  // namespace
}  // namespace Quarn::Messenger
