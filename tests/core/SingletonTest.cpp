/*
 * Checks managers that are reached through a static ins: the first instance to register holds it,
 * and a later one takes its whole object away at the end of the frame. Small components count or
 * note their steps, are registered by name and are then created from level text. Their statics
 * outlive a test's world, so the test that compares the whole step list clears it first. Each test
 * loads a level, runs world.Frame() where destruction is pending, and then reads ins, the log and
 * the world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/MnEventSystem.h"
#include "core/Singleton.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {

using namespace Quarn::Engine;

struct ProbeManager : Singleton<ProbeManager> {
    static inline int registrations = 0;
    static inline int starts = 0;
    int state = 0;
    void Start() override { ++starts; }  // first-frame work, which a duplicate must not do
    void Register() override {
        Singleton::Register();
        ++registrations;  // creation work of a duplicate still runs
    }
    // Binding the field lets level text set state, so two instances loaded together can be told
    // apart: 1 on A, 2 on B.
    static void Bind(TypeBuilder<ProbeManager>& t) { t.Field("state", &ProbeManager::state); }
};
// The string is what level text gives as "type", and this namespace-scope object is built before
// the tests run, so the name is known by the first load.
const Registered<ProbeManager> probeRegistered("ProbeManager");

struct OtherManager : Singleton<OtherManager> {};

// Notes its steps as "<object>.<step>".
struct StepNotes : Component {
    // One list for all instances, so it holds the order of steps across objects and still has them
    // after the objects are gone.
    static inline std::vector<std::string> seen;
    // Two StepNotes on one object write the same text, which is why "B.Awake" is expected twice
    // below.
    void Note(const char* step) { seen.push_back(name() + "." + step); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
const Registered<StepNotes> notesRegistered("StepNotes");

// Reaches through ProbeManager::ins in its creation step and in a method called by name.
struct ProbeUser : Component {
    int seen = 0;
    void Awake() override { seen = ProbeManager::ins->state; }
    void Read() { seen = (*ProbeManager::ins).state; }
    static void Bind(TypeBuilder<ProbeUser>& t) { t.Method("Read", &ProbeUser::Read); }
};
const Registered<ProbeUser> userRegistered("ProbeUser");
const Registered<OtherManager> otherRegistered("OtherManager");

class SingletonTest : public Engine::Testing::WorldTest {
protected:
    // 0 keeps its managers, 1 is empty, 2 brings a new OtherManager, 3 does not keep its managers.
    void WriteBuildList() {
        WriteContent("build.json", R"({"levels": ["levels/Boot.json", "levels/Empty.json",
                                                  "levels/Other.json", "levels/Loose.json"]})");
        WriteContent("levels/Boot.json", R"({"objects": [
            {"name": "Managers", "components": [{"type": "DontDestroyOnLoad"}, {"type": "ProbeManager"}]},
            {"name": "Local", "components": [{"type": "OtherManager"}]}]})");
        WriteContent("levels/Empty.json", R"({"objects": [{"name": "Plain"}]})");
        WriteContent(
            "levels/Other.json",
            R"({"objects": [{"name": "Local2", "components": [{"type": "OtherManager"}]}]})");
        // The component is present but switched off, so it takes more than its presence to keep an
        // object.
        WriteContent("levels/Loose.json", R"({"objects": [{"name": "Managers", "components": [
            {"type": "DontDestroyOnLoad", "dontDestroy": false}, {"type": "ProbeManager"}]}]})");
        Levels::LoadBuildList();
    }
    int DeletingLines() const {
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(),
                          [](const auto& l) { return l.text.starts_with("Deleting: "); }));
    }
    // Counts across the roots because Find gives back a single object and could not show a second
    // one of the same name.
    int RootsNamed(const std::string& name) const {
        return static_cast<int>(
            std::count_if(world.Roots().begin(), world.Roots().end(),
                          [&](Transform* t) { return t->gameObject().name == name; }));
    }
};

TEST_F(SingletonTest, ADuplicateTakesItsWholeObjectAtTheEndOfTheFrame) {
    LoadText(R"({"objects": [
        {"name": "A", "components": [{"type": "ProbeManager", "state": 1}]},
        {"name": "B", "components": [{"type": "MnEventSystem"}, {"type": "ProbeManager", "state": 2}]}]})");
    ASSERT_TRUE(ProbeManager::ins);
    EXPECT_EQ(ProbeManager::ins->state, 1) << "the first to be created stays";
    EXPECT_EQ(ProbeManager::registrations, 2);
    EXPECT_TRUE(log.Has(LogType::Log, "Deleting: B"));
    EXPECT_EQ(DeletingLines(), 1);
    // B's event system was first of its kind and registered, but goes with its object.
    EXPECT_TRUE(MnEventSystem::ins);
    EXPECT_NE(world.Find("B"), nullptr) << "destruction waits for the end of the frame";

    world.Frame();
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_FALSE(MnEventSystem::ins);
    ASSERT_TRUE(ProbeManager::ins);
    EXPECT_EQ(&ProbeManager::ins->gameObject(), world.Find("A"));
    EXPECT_EQ(DeletingLines(), 1);
}

TEST_F(SingletonTest, ADuplicateIsCreatedWholeAndGetsNoFrameStep) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step a frame
    StepNotes::seen.clear();
    ProbeManager::starts = 0;
    LoadText(R"({"objects": [
        {"name": "A", "components": [{"type": "ProbeManager"}]},
        {"name": "B", "components": [{"type": "StepNotes"}, {"type": "ProbeManager"}, {"type": "StepNotes"}],
         "children": [{"name": "C", "components": [{"type": "StepNotes"}]}]},
        {"name": "D", "components": [{"type": "StepNotes"}]}]})");
    // Taken before the frame that destroys C: the handle can still be asked afterwards, when it
    // reads false.
    Handle<GameObject> child(world.Find("B/C"));
    world.Frame();
    // B and C wake and are enabled during the load, but the frame's own steps are D's alone. At
    // its end B's subtree is disabled from the parent down and destroyed from the child up.
    EXPECT_EQ(
        StepNotes::seen,
        (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Awake", "B.OnEnable", "C.Awake",
                                  "C.OnEnable", "D.Awake", "D.OnEnable", "D.Start", "D.FixedUpdate",
                                  "D.Update", "D.LateUpdate", "B.OnDisable", "B.OnDisable",
                                  "C.OnDisable", "C.OnDestroy", "B.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(ProbeManager::starts, 1);
    EXPECT_FALSE(child);
    world.Frame();
    EXPECT_EQ(ProbeManager::starts, 1);
}

TEST_F(SingletonTest, ALevelLoadLeavesInsAbsentUntilTheNextInstanceRegisters) {
    WriteBuildList();
    Levels::LoadNow(0);
    ASSERT_TRUE(OtherManager::ins);
    Levels::LoadNow(1);
    EXPECT_FALSE(OtherManager::ins);
    EXPECT_TRUE(ProbeManager::ins) << "kept on its surviving object";
    log.Clear();
    Levels::LoadNow(2);
    ASSERT_TRUE(OtherManager::ins);
    EXPECT_EQ(OtherManager::ins->gameObject().name, "Local2");
    // A wrongly detected duplicate would be deleted by the end of this frame; none is, because ins
    // was already absent when Local2 registered.
    world.Frame();
    EXPECT_EQ(DeletingLines(), 0);
    EXPECT_TRUE(OtherManager::ins);
}

TEST_F(SingletonTest, ReloadingKeepsTheSurvivorAndItsState) {
    WriteBuildList();
    Levels::LoadNow(0);
    ProbeManager* kept = ProbeManager::ins.Get();
    // A fresh instance starts from 0, so 42 can only come from the kept one.
    kept->state = 42;
    for (int reload = 0; reload < 2; ++reload) {
        Levels::LoadNow(0);
        // Each reload brings another "Managers" whose ProbeManager is the duplicate; the frame
        // destroys it before the next reload. Two reloads therefore log two deletions and leave
        // one root.
        world.Frame();
    }
    EXPECT_EQ(DeletingLines(), 2);
    EXPECT_TRUE(log.Has(LogType::Log, "Deleting: Managers"));
    EXPECT_EQ(RootsNamed("Managers"), 1);
    EXPECT_EQ(ProbeManager::ins.Get(), kept);
    EXPECT_EQ(kept->state, 42);
}

TEST_F(SingletonTest, AnObjectNotMarkedToSurviveGoesWithTheNextLoad) {
    WriteBuildList();
    Levels::LoadNow(3);
    ASSERT_TRUE(ProbeManager::ins);
    EXPECT_FALSE(world.Find("Managers")->KeptOnLoad());
    Levels::LoadNow(1);
    EXPECT_EQ(world.Find("Managers"), nullptr);
    EXPECT_FALSE(ProbeManager::ins);
}

TEST_F(SingletonTest, ReachingAnAbsentManagerIsOneLineNamingItAndTheCallerAndTheFrameGoesOn) {
    auto roots = LoadText(R"({"objects": [{"name": "User", "components": [{"type": "ProbeUser"}]},
        {"name": "Notes", "components": [{"type": "StepNotes"}]}]})");
    EXPECT_FALSE(ProbeManager::ins);
    EXPECT_EQ(ProbeManager::ins.Get(), nullptr) << "reading it as absent is no fault";
    // The call counts as delivered although Read throws: the exception is logged at the call and
    // does not reach this line.
    EXPECT_EQ(roots[0]->SendMessage("Read"), 1);
    world.Frame();
    const std::vector<std::string> expected{
        "ProbeUser.Awake on 'User': no ProbeManager in the scene",
        "ProbeUser.Read on 'User': no ProbeManager in the scene"};
    std::vector<std::string> exceptions;
    for (const auto& l : log.lines())
        if (l.type == LogType::Exception) exceptions.push_back(l.text);
    EXPECT_EQ(exceptions, expected);
    EXPECT_NE(std::find(StepNotes::seen.begin(), StepNotes::seen.end(), "Notes.Update"),
              StepNotes::seen.end());
    // Called straight from the test, with no component call around it to log the exception, the
    // same access throws to the caller.
    EXPECT_THROW(ProbeManager::ins->state = 1, MissingManager);
}

}  // namespace
}  // namespace Quarn::Testing
