/*
 * Drives the messenger components on scene objects: broadcasters send a key, some with a value,
 * listeners turn a heard key into calls, and a parent component switches the listeners below it.
 * Each test loads objects from JSON text, sends a message, and compares the lines that the
 * CoreSink component and any code listener left in one shared trace. The trace, the switch-off
 * count and the bus are static state, so the fixture clears the first two before a test and the
 * bus after it.
 */
#include <gtest/gtest.h>

#include "core/MsnBroadcast.h"
#include "core/MsnListen.h"
#include "core/MsnRegisterChild.h"
#include "messenger/Messenger.h"
#include "support/CoreTestKit.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {

using namespace Quarn::Engine;
using namespace Quarn::Msn::Broadcast;
using namespace Quarn::Msn::Listen;
using Quarn::Msn::Register::MsnRegisterChild;
using Bus = Quarn::Messenger::Messenger;
using Lines = std::vector<std::string>;

// A listener that counts how often it is switched off.
struct CountingListen : MsnListen {
    // Static, so that the count can still be read after the listeners themselves are destroyed.
    static inline int switchedOff = 0;
    // Release runs here, while the object is still a CountingListen, so a virtual call made from
    // it reaches the override below. From the base destructor it would not, and the switch-off
    // would go uncounted.
    ~CountingListen() override { Release(); }
    void Register(bool value) override {
        // Adds one for a call with false and nothing for a call with true.
        switchedOff += value ? 0 : 1;
        MsnListen::Register(value);
    }
    static void Bind(TypeBuilder<CountingListen>& t) { t.Base<MsnListen>(); }
};
const Registered<CountingListen> countingRegistered("CountingListen");

class MessageComponentsTest : public Engine::Testing::WorldTest {
protected:
    MessageComponentsTest() {
        CoreSink::trace.clear();
        CountingListen::switchedOff = 0;
    }
    // The world is emptied before the bus, so listeners destroyed with it still find the bus as
    // they left it.
    ~MessageComponentsTest() override {
        World::Get().Reset();
        Bus::Cleanup();
    }
    Lines& trace = CoreSink::trace;

    // A listener of `key` that tells the sink `word` when it hears its message.
    static std::string Listener(const std::string& key, const std::string& word,
                                const std::string& extra = "") {
        // `extra` is pasted behind the last field, so it must be empty or begin with a comma, as
        // in `, "workDisabled": false`. `word` is not escaped and must hold no quotes.
        return R"({"type": "MsnListen", "key": ")" + key + R"(", "onCall": [)" +
               SinkCall("Say", "\"" + word + "\"") + "]" + extra + "}";
    }
};

// Broadcast sends the value set in the scene and BroadcastDynamic sends its argument. In the plain
// broadcaster the argument replaces the key ("Gyro" for "OnImpact"), in the typed ones the value
// (false for true).
TEST_F(MessageComponentsTest, BroadcastersSendTheirValueOrTheOneTheyAreGiven) {
    LoadText(R"({"objects": [{"name": "Sink", "components": [{"type": "CoreSink"}]},
        {"name": "Send", "components": [
            {"type": "MsnBroadcast", "key": "OnImpact"},
            {"type": "MsnBroadcastBool", "key": "ButtonSiren", "value": true},
            {"type": "MsnBroadcastFloat", "key": "refMasterMusic", "value": 1},
            {"type": "MsnBroadcastInt", "key": "Count", "value": 3},
            {"type": "MsnBroadcastString", "key": "Name", "value": "Tarnwick"}]},
        {"name": "Hear", "components": [)" +
             Listener("OnImpact", "impact") + "," + Listener("Gyro", "gyro") + R"(,
            {"type": "MsnListenBool", "key": "ButtonSiren", "onCall": [)" +
             SinkCall("Flag") + R"(]},
            {"type": "MsnListenFloat", "key": "refMasterMusic"},
            {"type": "MsnListenInt", "key": "Count", "onCall": [)" +
             SinkCall("Number") + R"(]},
            {"type": "MsnListenString", "key": "Name", "onCall": [)" +
             SinkCall("Say") + "]}]}]}");
    GameObject& send = *world.Find("Send");
    // The float listener has no call in the scene text, so a code listener writes its line.
    // std::to_string prints six decimals, hence "volume 0.500000" for 0.5.
    world.Find("Hear")->GetComponent<MsnListenFloat>()->onCall.AddListener(
        this, [this](float v) { trace.push_back("volume " + std::to_string(v)); });

    struct Case {
        std::function<void()> send;
        Lines heard;
    };
    // The last case calls a method by name on the whole object. Other broadcasters there have a
    // BroadcastDynamic too, but the exact match demands that a float value yields just the volume
    // line.
    const Case cases[] = {
        {[&] { send.GetComponent<MsnBroadcast>()->Broadcast(); }, {"impact"}},
        {[&] { send.GetComponent<MsnBroadcast>()->BroadcastDynamic("Gyro"); }, {"gyro"}},
        {[&] { send.GetComponent<MsnBroadcastBool>()->Broadcast(); }, {"flag true"}},
        {[&] { send.GetComponent<MsnBroadcastBool>()->BroadcastDynamic(false); }, {"flag false"}},
        {[&] { send.GetComponent<MsnBroadcastFloat>()->Broadcast(); }, {"volume 1.000000"}},
        {[&] { send.GetComponent<MsnBroadcastFloat>()->BroadcastDynamic(0.5f); },
         {"volume 0.500000"}},
        {[&] { send.GetComponent<MsnBroadcastInt>()->Broadcast(); }, {"number 3"}},
        {[&] { send.GetComponent<MsnBroadcastString>()->BroadcastDynamic("Quarn"); }, {"Quarn"}},
        // Scene hooks reach the broadcasters' methods by name.
        {[&] { send.SendMessage("BroadcastDynamic", Value(-80.0f)); }, {"volume -80.000000"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a listener that hears a key not its own shows as an extra
        // line.
        trace.clear();
        c.send();
        EXPECT_EQ(trace, c.heard);
    }
    // The lambda captures the fixture, so it must be gone before the fixture is.
    world.Find("Hear")->GetComponent<MsnListenFloat>()->onCall.RemoveListener(this);
}

// With workDisabled false a listener hears only while enabled; left at its default it goes on
// hearing once its object has woken, even when that object is later deactivated. An object
// inactive since the load hears nothing until its first activation.
TEST_F(MessageComponentsTest, ListenersHearByTheirWorkDisabledFlag) {
    LoadText(R"({"objects": [{"name": "Sink", "components": [{"type": "CoreSink"}]},
        {"name": "Always", "components": [)" +
             Listener("Button", "always") + R"(]},
        {"name": "WhileEnabled", "components": [)" +
             Listener("Button", "while enabled", R"(, "workDisabled": false)") + R"(]},
        {"name": "Sleeping", "active": false, "components": [)" +
             Listener("Button", "sleeping") + "]}]}");
    // Hands back a copy, because the next call clears the trace.
    auto heard = [this] {
        trace.clear();
        Bus::Broadcast("Button");
        return trace;
    };
    EXPECT_EQ(heard(), (Lines{"always", "while enabled"}));
    world.Find("Always")->SetActive(false);
    world.Find("WhileEnabled")->GetComponent<MsnListen>()->SetEnabled(false);
    EXPECT_EQ(heard(), (Lines{"always"}));
    world.Find("WhileEnabled")->GetComponent<MsnListen>()->SetEnabled(true);
    world.Find("Sleeping")->SetActive(true);
    // "while enabled" left the bus and came back behind "always"; "sleeping" joined after both.
    EXPECT_EQ(heard(), (Lines{"always", "while enabled", "sleeping"}));

    // On request: SetAwake(true) switches on only a listener that works disabled.
    MsnListen& whileEnabled = *world.Find("WhileEnabled")->GetComponent<MsnListen>();
    MsnListen& always = *world.Find("Always")->GetComponent<MsnListen>();
    // SetAwake(false) silences both kinds of listener. The later SetAwake(true) does not bring
    // whileEnabled back, so "sleeping" is left alone on the bus.
    always.SetAwake(false);
    whileEnabled.SetAwake(false);
    whileEnabled.SetAwake(true);
    EXPECT_EQ(heard(), (Lines{"sleeping"}));
    // The second call must change nothing: "always" is expected once below, not twice.
    always.RegisterBase(true);
    always.RegisterBase(true);
    whileEnabled.RegisterBase(true);
    EXPECT_EQ(heard(), (Lines{"sleeping", "always", "while enabled"}));  // in the order added

    // Switched off, a listener leaves nothing under a key changed meanwhile.
    always.key = "Other";
    // The listener has to be taken off "Button", the key it was added under, and not looked up
    // under its present key. Otherwise the next broadcast would still reach it.
    always.RegisterBase(false);
    EXPECT_EQ(heard(), (Lines{"sleeping", "while enabled"}));
    EXPECT_EQ(Bus::ListenerCount("Other"), 0);
}

// registerInactive decides whether listeners on inactive children are switched on as well. With
// true, "hidden" hears the message although its own object never woke; with false it is left out.
TEST_F(MessageComponentsTest, ARegisterComponentSwitchesTheListenersBelowIt) {
    struct Case {
        bool registerInactive;
        Lines heard;
    };
    const Case cases[] = {{true, {"panel", "inner", "hidden"}}, {false, {"panel", "inner"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registerInactive);
        trace.clear();
        CountingListen::switchedOff = 0;
        LoadText(R"({"objects": [{"name": "Sink", "components": [{"type": "CoreSink"}]},
            {"name": "Panel", "components": [{"type": "MsnRegisterChild", "registerInactive": )" +
                 std::string(c.registerInactive ? "true" : "false") + "}, " +
                 R"({"type": "CountingListen", "key": "Button", "onCall": [)" +
                 SinkCall("Say", "\"panel\"") + R"(]}],
             "children": [
                {"name": "Inner", "components": [{"type": "CountingListen", "key": "Button",
                    "onCall": [)" +
                 SinkCall("Say", "\"inner\"") + R"(]}]},
                {"name": "Hidden", "active": false, "components": [{"type": "CountingListen",
                    "key": "Button", "onCall": [)" +
                 SinkCall("Say", "\"hidden\"") + "]}]}]}]}");
        Bus::Broadcast("Button");
        EXPECT_EQ(trace, c.heard);

        // Every listener that was switched on is switched off once, the never-woken one too.
        Destroy(*world.Find("Panel"));
        // Destroy waits for the end of the frame, so the count is read after one has run.
        world.Frame();
        // Three for the first case and two for the second: a listener that was never switched on
        // must not be counted when it is destroyed.
        EXPECT_EQ(CountingListen::switchedOff, static_cast<int>(c.heard.size()));
        EXPECT_EQ(Bus::ListenerCount("Button"), 0);
        // The sink outlives the panel, so the world is emptied before the next pass loads a second
        // one.
        World::Get().Reset();
    }
}

TEST_F(MessageComponentsTest, ARegisterComponentPassesTheNativeAdvertOn) {
    auto roots = LoadText(R"({"objects": [{"name": "Panel", "components": [
        {"type": "MsnRegisterChild"}]}]})");
    roots[0]->GetComponent<MsnRegisterChild>()->ShowYS();
    EXPECT_TRUE(log.Has(LogType::Log, "Publisher activity: ShowYS()"));
    // The text says that the native call succeeded. As the last line of the log it must follow the
    // activity line found above.
    EXPECT_EQ(log.lines().back().text, "原生调用成功");
}

}  // namespace
}  // namespace Quarn::Testing
