/*
 * Loads levels and templates from JSON text into a test world and checks field values, references,
 * hooks, cloning, error messages, limits and level switching. Part is the component the texts
 * configure; three of its methods append to the one shared Calls() list, so the effect of a hook
 * can be compared as an ordered list of strings. The fixture empties that list before a test
 * starts. Expected failures go through ErrorOf, which returns the message and checks that the
 * world's object count is unchanged. The template tests write their files first, because a level
 * text refers to them by path.
 */
#include <gtest/gtest.h>

#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// The list is a function-local static returned by reference, so Part's methods and the tests work
// on the same one. It outlives each test and has to be cleared between checks.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct Part : Component {
    float speed = 1;
    int count = 0;
    // The 8-bit type sets the range the loader accepts: 255 loads, while 256 is refused with
    // "number out of range 0..255".
    std::uint8_t id = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    // A JSON null leaves this array null, which the tests tell apart from an array with content
    // through IsNull().
    Array<int> numbers;
    // The JSON gives a reference as a path of object names starting at a root, such as "B" or
    // "B/C". For the typed handles below, the same path leads to that object's component, and
    // loading fails if the object has no such component.
    Handle<GameObject> other;
    Handle<Part> partner;
    Handle<Transform> anchor;
    // Raised without an argument, so a configured method that takes one, such as Greet, needs a
    // fixed "argument" in the JSON or the load fails.
    EventHook onFire;
    // Passes its float to the configured method, unless that entry has a fixed "argument", which
    // then takes the float's place.
    BasicHook<float> onValue;
    // Given in JSON as a template path. A clone of the component points at the same template as
    // its source.
    std::shared_ptr<const Template> spawn;

    void Fire() { onFire.Raise(); }
    // std::to_string writes a float with six decimals, so 2.5 is recorded as "2.500000".
    void Take(float v) { Calls().push_back(name() + ".Take " + std::to_string(v)); }
    void Hello() { Calls().push_back(name() + ".Hello"); }
    void Greet(std::string who) { Calls().push_back(name() + ".Greet " + who); }
    // The strings here are the names the JSON must use. A field name that is not bound, such as
    // "sped", gives "unknown field", and an unbound method such as "Jump" cannot be the target of
    // a hook.
    static void Bind(TypeBuilder<Part>& t) {
        t.Field("speed", &Part::speed)
            .Field("count", &Part::count)
            .Field("id", &Part::id)
            .Field("label", &Part::label)
            .Field("offset", &Part::offset)
            .Field("tint", &Part::tint)
            .Field("numbers", &Part::numbers)
            .Field("other", &Part::other)
            .Field("partner", &Part::partner)
            .Field("anchor", &Part::anchor)
            .Field("onFire", &Part::onFire)
            .Field("onValue", &Part::onValue)
            .Field("spawn", &Part::spawn)
            .Method("Fire", &Part::Fire)
            .Method("Take", &Part::Take)
            .Method("Hello", &Part::Hello)
            .Method("Greet", &Part::Greet);
    }
};
// Ties the type to the name that levels give as "type". Being a namespace-scope object, it is
// constructed with the program's other statics, ahead of the tests.
const Registered<Part> registered("Part");

class SceneTest : public WorldTest {
protected:
    // GoogleTest builds a new fixture object for each test, so clearing here keeps calls recorded
    // by one test out of the next.
    SceneTest() { Calls().clear(); }

    // The load error of a level text; the world must be left as it was.
    std::string ErrorOf(const std::string& text) {
        // Counted before the load, so that objects built ahead of the fault and not removed again
        // would show up as a difference.
        int before = world.ObjectCount();
        try {
            // The second argument is the name that error messages begin with; the content comes
            // from the text itself.
            LoadText(text, "levels/Bad.json");
        } catch (const SceneError& e) {
            EXPECT_EQ(world.ObjectCount(), before) << "a failed load leaves nothing behind";
            return e.what();
        }
        // This failure does not end the test. The empty result then fails the caller's search for
        // its message as well.
        ADD_FAILURE() << "loaded without an error";
        return {};
    }
};

TEST_F(SceneTest, FieldsReferencesAndCommentsLoad) {
    // The text also covers what the reader accepts beyond plain JSON: line and block comments, and
    // a comma after the last member. A names B and B/C before they appear, so references can only
    // be settled once the later objects exist.
    auto roots = LoadText(R"(// a level
    {"objects": [
      {"name": "A", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Part", "speed": 2.5, "count": -4, "id": 255, "label": "gr\u00fcn",
                       "offset": [1, 0, 0], "tint": [1, 0, 0], "numbers": [1, 2, 3],
                       "other": "B", "partner": {"ref": "B/C", "component": "Part"},
                       "anchor": "B/C", /* the child's transform */ }],
       "children": []},
      {"name": "B", "components": [{"type": "Part", "numbers": null}],
       "children": [{"name": "C", "components": [{"type": "Part", "label": "c"}]}]}
    ]})");
    // Only top-level objects are returned: A and B, but not B's child C. The assertion stops the
    // test here, before roots is indexed.
    ASSERT_EQ(roots.size(), 2u);
    GameObject& a = *roots[0];
    Part& p = *a.GetComponent<Part>();
    EXPECT_EQ(a.tag, "Player");
    EXPECT_EQ(a.layer, 3);
    EXPECT_EQ(a.transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.count, -4);
    EXPECT_EQ(p.id, 255);
    EXPECT_EQ(p.label, "gr\xc3\xbcn");
    // The text gives three numbers for the colour; the fourth component is then 1.
    EXPECT_EQ(p.tint, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(p.numbers.ContentEquals(Array<int>{1, 2, 3}));
    EXPECT_EQ(p.other.Get(), roots[1]);
    // Written in the long form, with "ref" for the path and "component" for the type, whereas
    // anchor below uses the plain path.
    EXPECT_EQ(p.partner->label, "c");
    EXPECT_EQ(&p.anchor->gameObject(), world.Find("B/C"));
    EXPECT_TRUE(roots[1]->GetComponent<Part>()->numbers.IsNull());
}

TEST_F(SceneTest, EveryBadInputNamesItsPlace) {
    // The error is searched for as a part of the message, so a case may give the whole text or
    // only its end. Line breaks inside the texts put the fault on a known line. In the first case
    // the second line starts {"name": "A",, where the accepted comma is at column 13 and the
    // refused one at column 14. Nested objects are named by their path, as in "A/B".
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"{\"objects\": [\n{\"name\": \"A\",,}]}",
         "levels/Bad.json:2: expected a member name in double quotes (column 14)"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"Nope\"}]}]}",
         "levels/Bad.json:2: object \"A\": unknown component type \"Nope\""},
        {"{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"components\": "
         "[\n{\"type\": \"Part\",\n \"sped\": 1}]}]}]}",
         "levels/Bad.json:3: object \"A/B\", component \"Part\", field \"sped\": unknown field"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Part\",\n\"speed\": "
         "\"fast\"}]}]}",
         "levels/Bad.json:2: object \"A\", component \"Part\", field \"speed\": expected a number, "
         "found a text"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Part\", \"id\": 256}]}]}",
         "levels/Bad.json:1: object \"A\", component \"Part\", field \"id\": number out of range "
         "0..255"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Part\", \"other\": "
         "\"Missing/X\"}]}]}",
         "levels/Bad.json:1: object \"A\", component \"Part\", field \"other\": broken reference: "
         "no object \"Missing/X\" in levels/Bad.json"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Part\", \"partner\": "
         "\"B\"}]}, {\"name\": \"B\"}]}",
         "field \"partner\": broken reference: object \"B\" has no Part component"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Part\", \"onFire\": "
         "[{\"target\": \"A\", \"component\": \"Part\", \"method\": \"Greet\"}]}]}]}",
         "field \"onFire\": Part.Greet takes text but the hook passes no argument; give a fixed "
         "\"argument\""},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Part\", \"onFire\": "
         "[{\"target\": \"A\", \"component\": \"Part\", \"method\": \"Jump\"}]}]}]}",
         "field \"onFire\": Part has no bindable method \"Jump\""},
        {"{\"objects\": [{\"name\": \"A\", \"size\": 3}]}",
         "object \"A\": unknown member \"size\" of an object"},
        {"{\"objects\": [{\"template\": \"templates/None.json\"}]}",
         "broken template reference: templates/None.json: cannot read"},
        {"{\"objects\": [{\"template\": \"../outside.json\"}]}",
         "not a path inside the content folder"},
        {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Transform\"}]}]}",
         "component type \"Transform\" cannot be added"},
    };
    // A good object before the bad one must be removed too.
    for (const Case& c : cases) {
        // Besides returning the message, this checks for each case that no object of the failed
        // load remains.
        std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "got: " << error << "\nwanted: " << c.error;
    }
}

TEST_F(SceneTest, HooksCallConfiguredTargetsThenRunTimeListeners) {
    // The third onFire entry names no component, so SetActive is called on the object B itself.
    // The second onValue entry has a fixed argument, the first has none.
    auto roots = LoadText(R"({"objects": [
      {"name": "A", "components": [{"type": "Part",
        "onFire": [{"target": "B", "component": "Part", "method": "Hello"},
                   {"target": "B", "component": "Part", "method": "Greet", "argument": "you"},
                   {"target": "B", "method": "SetActive", "argument": false}],
        "onValue": [{"target": "B", "component": "Part", "method": "Take"},
                    {"target": "B", "component": "Part", "method": "Take", "argument": 7}]}]},
      {"name": "B", "components": [{"type": "Part"}]}
    ]})");
    Part& a = *roots[0]->GetComponent<Part>();
    // Added after the load, and expected to run after the three calls that the level configured.
    a.onFire.AddListener(this, [] { Calls().push_back("run-time"); });
    a.Fire();
    // SetActive leaves no trace in the list, which is why its effect on B is checked separately on
    // the next line.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Hello", "B.Greet you", "run-time"}));
    EXPECT_FALSE(roots[1]->activeSelf());
    Calls().clear();
    a.onValue.Raise(2.5f);
    // The first entry receives the raised 2.5, the second its fixed 7. B is already inactive by
    // now, and its methods are still called.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.Take 2.500000", "B.Take 7.000000"}));
    // A destroyed target is skipped.
    DestroyImmediate(*roots[1]);
    Calls().clear();
    a.Fire();
    // All three configured calls had B as their target, so only the listener added in code is
    // left.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"run-time"}));
}

TEST_F(SceneTest, TemplatesCloneWithInsideReferencesRemapped) {
    // Paths inside a template start at the template's own root, here "Car", even though the placed
    // copies get other names.
    WriteContent("templates/Car.json", R"({"objects": [
      {"name": "Car", "components": [{"type": "Part", "partner": "Car/Wheel", "other": "Car",
                                      "onFire": [{"target": "Car/Wheel", "component": "Part", "method": "Hello"}]}],
       "children": [{"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "Part", "label": "w"}]}]}]})");
    // Members next to "template" override the root of that copy: the first gets a new name and
    // position, the second only a name. The spawner refers to an object inside the first copy.
    auto roots = LoadText(R"({"objects": [
      {"template": "templates/Car.json", "name": "Car1", "position": [0, 0, 5]},
      {"template": "templates/Car.json", "name": "Car2"},
      {"name": "Spawner", "components": [{"type": "Part", "spawn": "templates/Car.json", "other": "Car1/Wheel"}]}
    ]})");
    ASSERT_EQ(roots.size(), 3u);
    Part& car1 = *roots[0]->GetComponent<Part>();
    Part& car2 = *roots[1]->GetComponent<Part>();
    EXPECT_EQ(roots[0]->transform().position(), (Vector3{0, 0, 5}));
    // Both copies were described by the same path "Car/Wheel", yet each must end up with its own
    // wheel and not with the template's or the other copy's.
    EXPECT_EQ(&car1.partner->gameObject(), world.Find("Car1/Wheel"));
    EXPECT_EQ(&car2.partner->gameObject(), world.Find("Car2/Wheel"));
    EXPECT_EQ(car1.other.Get(), roots[0]);
    car2.Fire();
    // The single entry shows that the hook was remapped too and calls one wheel only. The recorded
    // name is that of the object, without its path.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Wheel.Hello"}));
    // The hook's target is the Part on the wheel and not the wheel's GameObject, so it equals the
    // partner once both are seen as Object pointers.
    EXPECT_EQ(car2.onFire.calls[0].target.Get(), static_cast<Object*>(car2.partner.Get()));

    // A clone of a live object keeps its outside references.
    Part& spawner = *roots[2]->GetComponent<Part>();
    GameObject& copy = Instantiate(*roots[2]);
    EXPECT_EQ(copy.name, "Spawner(Clone)");
    EXPECT_EQ(copy.GetComponent<Part>()->other.Get(), world.Find("Car1/Wheel"));
    // The pointers are equal: cloning the spawner does not clone the template it refers to.
    EXPECT_EQ(copy.GetComponent<Part>()->spawn, spawner.spawn);
    GameObject& car3 = Instantiate(*spawner.spawn);
    EXPECT_EQ(car3.name, "Car(Clone)");
    // The conditional gives a null pointer when the clone has no "Wheel", so that case fails the
    // comparison instead of dereferencing null.
    EXPECT_EQ(
        &car3.GetComponent<Part>()->partner->gameObject(),
        car3.transform().Find("Wheel") ? &car3.transform().Find("Wheel")->gameObject() : nullptr);
    EXPECT_TRUE(car3.activeInHierarchy());
}

TEST_F(SceneTest, ATemplateInstanceAddsComponentsToObjectsOfItsClone) {
    WriteContent("templates/Car.json", R"({"objects": [
      {"name": "Car", "children": [{"name": "Body", "children": [{"name": "Paint"}]}]}]})");
    // The keys of "addComponents" are paths below the root of the placed template, here Model.
    // References inside the added components start at the root of the enclosing file instead,
    // hence "Painted/Model".
    WriteContent("templates/Painted.json", R"({"objects": [
      {"name": "Painted", "children": [
        {"template": "templates/Car.json", "name": "Model", "addComponents": {
           "Body/Paint": [{"type": "Part", "label": "paint", "partner": "Painted/Model"}],
           "": [{"type": "Part", "label": "root"}]}}]}]})");
    // "Plain" places the same Car without additions, to show that adding components to one copy
    // does not change the template or its other copies.
    auto roots = LoadText(R"({"objects": [
      {"template": "templates/Painted.json", "name": "One"},
      {"template": "templates/Car.json", "name": "Plain"}]})");
    ASSERT_EQ(roots.size(), 2u);
    GameObject* paint = world.Find("One/Model/Body/Paint");
    ASSERT_NE(paint, nullptr);
    ASSERT_NE(paint->GetComponent<Part>(), nullptr);
    EXPECT_EQ(paint->GetComponent<Part>()->label, "paint");
    GameObject* model = world.Find("One/Model");
    // The target is itself an added component, and it is listed after the one that refers to it,
    // so the reference has to wait until both lists are applied.
    EXPECT_EQ(paint->GetComponent<Part>()->partner.Get(), model->GetComponent<Part>())
        << "a reference into the clone points at the clone";
    EXPECT_EQ(model->GetComponent<Part>()->label, "root");
    EXPECT_EQ(world.Find("Plain/Body/Paint")->GetComponent<Part>(), nullptr)
        << "the template itself is left as it was";

    // Cloned again, as a builder clones a part, the added components come along.
    GameObject& again = Instantiate(*Template::Load("templates/Painted.json"));
    // Find on a transform takes a path below that object, so the root's own name is left out,
    // unlike in world.Find.
    Transform* clonedPaint = again.transform().Find("Model/Body/Paint");
    ASSERT_NE(clonedPaint, nullptr);
    EXPECT_EQ(clonedPaint->gameObject().GetComponent<Part>()->partner.Get(),
              again.transform().Find("Model")->gameObject().GetComponent<Part>());

    // Each member is spliced into a placement of Car.json that is named "Bad", which is why the
    // expected messages say "Bad" or "Bad/Body".
    struct Case {
        const char* member;
        const char* error;
    } cases[] = {
        {R"("addComponents": {"Body/Nope": []})",
         "object \"Bad\": \"addComponents\": no object \"Body/Nope\" in the template"},
        {R"("addComponents": {"Body": {"type": "Part"}})",
         "object \"Bad/Body\": \"addComponents\" of an object must be a list"},
        {R"("addComponents": {"Body": [{"type": "Part", "sped": 1}]})",
         "object \"Bad/Body\", component \"Part\", field \"sped\": unknown field"},
        {R"("addComponents": [])", "\"addComponents\" must be an object"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(std::string(R"({"objects": [{"template": "templates/Car.json",
            "name": "Bad", )") + c.member +
                                    "}]}");
        EXPECT_NE(error.find(c.error), std::string::npos)
            << "got: " << error << "\nwanted: " << c.error;
    }
    // Without a "template" member the object has no clone to add to, and the member is refused
    // even though it is empty.
    EXPECT_NE(ErrorOf(R"({"objects": [{"name": "A", "addComponents": {}}]})")
                  .find("unknown member \"addComponents\" of an object"),
              std::string::npos);
}

TEST_F(SceneTest, ATemplateIsLoadedAnewAfterTheWorldIsReset) {
    WriteContent("templates/One.json", R"({"objects": [{"name": "One"}]})");
    auto first = Template::Load("templates/One.json");
    // A second load of the same path gives the same template until the world is reset.
    EXPECT_EQ(Template::Load("templates/One.json"), first);
    world.Reset();
    auto again = Template::Load("templates/One.json");
    EXPECT_NE(again, first);
    EXPECT_EQ(Instantiate(*again).name, "One(Clone)");
}

TEST_F(SceneTest, TemplatesMustHoldOneRootAndNotIncludeThemselves) {
    WriteContent("templates/Two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    WriteContent(
        "templates/Loop.json",
        R"({"objects": [{"name": "L", "children": [{"template": "templates/Loop.json"}]}]})");
    EXPECT_NE(
        ErrorOf(R"({"objects": [{"template": "templates/Two.json"}]})").find("exactly one root"),
        std::string::npos);
    // Loop.json places itself as a child. The error must be the one about self-inclusion and not
    // the one about nesting depth that endless expansion would run into.
    EXPECT_NE(
        ErrorOf(R"({"objects": [{"template": "templates/Loop.json"}]})").find("includes itself"),
        std::string::npos);
}

TEST_F(SceneTest, TemplateNestingAcrossFilesIsBounded) {
    const int n = SceneLimits::kTemplateNesting;
    // Writes n + 1 files, T0 to Tn. Each one places the next as its only child, and Tn holds the
    // object "Leaf".
    for (int i = 0; i <= n; ++i) {
        std::string inner =
            i < n ? "{\"template\": \"templates/T" + std::to_string(i + 1) + ".json\"}"
                  : "{\"name\": \"Leaf\"}";
        WriteContent("templates/T" + std::to_string(i) + ".json",
                     "{\"objects\": [{\"name\": \"T" + std::to_string(i) + "\", \"children\": [" +
                         inner + "]}]}");
    }
    // One file too many: the error names the file the load began with and the chain.
    std::string error = ErrorOf(R"({"objects": [{"name": "Start", "children": [
        {"template": "templates/T0.json"}]}]})");
    // The chain from T0 to Tn is n + 1 files, one over the limit. The whole message is compared,
    // so both ends of the chain must be named.
    EXPECT_EQ(error, "levels/Bad.json: templates nest more than " + std::to_string(n) +
                         " files deep (from templates/T0.json to templates/T" + std::to_string(n) +
                         ".json)");
    // As deep as allowed loads.
    auto roots = LoadText(R"({"objects": [{"template": "templates/T1.json"}]})");
    ASSERT_EQ(roots.size(), 1u);
    Transform* t = &roots[0]->transform();
    // Goes down one object per file, from T1 to Tn, and ends on the child of Tn.
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(t->gameObject().name, "T" + std::to_string(i));
        ASSERT_EQ(t->Children().size(), 1u);
        t = t->Children()[0];
    }
    EXPECT_EQ(t->gameObject().name, "Leaf");
}

// Objects nested `depth` deep, named N1, N2, ...; the innermost holds `inner`.
std::string Nested(int depth, const std::string& inner) {
    std::string s = inner;
    // Wraps from the inside out, so the number counts down. With depth 2 and inner X the result is
    // N1 holding N2 holding X, which puts X at level 3.
    for (int d = depth; d >= 1; --d)
        s = "{\"name\": \"N" + std::to_string(d) + "\", \"children\": [" + s + "]}";
    return "{\"objects\": [" + s + "]}";
}

TEST_F(SceneTest, ObjectNestingAcrossTemplateFilesIsBounded) {
    // The depths below are written for the present limit: 57 + 199 = 256 levels must load and 59 +
    // 199 = 258 must not. A change of kObjectNesting needs new numbers here.
    const std::string deepest =
        "objects nest more than " + std::to_string(SceneLimits::kObjectNesting) + " deep";
    // Templates built inside the load: 60 + 99 + 100 levels.
    WriteContent("templates/E1.json", Nested(99, R"({"template": "templates/E2.json"})"));
    WriteContent("templates/E2.json", Nested(100, ""));
    // Here the limit is passed while the template files are being built, so the message also names
    // the file. With a template loaded beforehand, as below, it does not.
    EXPECT_EQ(ErrorOf(Nested(60, R"({"template": "templates/E1.json"})")),
              "levels/Bad.json: " + deepest + " (passed in templates/E2.json)");
    // A template loaded before, 199 deep, placed at depth 60.
    WriteContent("templates/D1.json", Nested(99, R"({"template": "templates/D2.json"})"));
    WriteContent("templates/D2.json", Nested(100, ""));
    // Loading it alone succeeds, as 99 + 100 = 199 levels are within the limit. The later
    // placements must therefore add the depth of a finished template to their own.
    Template::Load("templates/D1.json");
    EXPECT_EQ(ErrorOf(Nested(59, R"({"template": "templates/D1.json"})")),
              "levels/Bad.json: " + deepest);
    // As deep as allowed loads: 57 + 199 levels.
    auto roots = LoadText(Nested(57, R"({"template": "templates/D1.json"})"));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NE(world.Find("N1/N2"), nullptr);
}

TEST_F(SceneTest, ALoadExpandingToTooManyObjectsFailsWhole) {
    // A template of a thousand objects, placed more than a thousand times.
    std::string children;
    // 999 children and their parent K make 1000 objects. The conditional leaves out the comma
    // before the first child.
    for (int i = 0; i < 999; ++i) children += std::string(i ? "," : "") + "{\"name\": \"P\"}";
    WriteContent("templates/Thousand.json",
                 "{\"objects\": [{\"name\": \"K\", \"children\": [" + children + "]}]}");
    Template::Load("templates/Thousand.json");  // kept for the run, as every loaded template
    std::string level = "{\"objects\": [{\"name\": \"Fan\", \"children\": [";
    // 1001 copies of 1000 objects, plus "Fan", come to 1,001,001 objects, so the test holds only
    // while kLoadObjects is below that number.
    for (int i = 0; i < 1001; ++i)
        level += std::string(i ? "," : "") + "{\"template\": \"templates/Thousand.json\"}";
    std::string error = ErrorOf(level + "]}]}");
    EXPECT_EQ(error, "levels/Bad.json: the load expands to more than " +
                         std::to_string(SceneLimits::kLoadObjects) + " objects");
}

TEST_F(SceneTest, LevelLoadsReplaceAllButKeptObjects) {
    // The position in this list is the number by which the tests load a level: 0 is One, 1 is Two
    // and 2 is Broken.
    WriteContent("build.json",
                 R"({"levels": ["levels/One.json", "levels/Two.json", "levels/Broken.json"]})");
    WriteContent("levels/One.json", R"({"objects": [{"name": "Kept"}, {"name": "One"}]})");
    WriteContent("levels/Two.json", R"({"objects": [{"name": "Two"}]})");
    WriteContent("levels/Broken.json",
                 R"({"objects": [{"name": "Two", "components": [{"type": "Nope"}]}]})");
    Levels::LoadBuildList();
    ASSERT_EQ(Levels::Count(), 3);
    Levels::LoadNow(0);
    EXPECT_EQ(Levels::Active(), 0);
    DontDestroyOnLoad(*world.Find("Kept"));
    // An object created in code belongs to no level file, and it must still go when the next level
    // replaces the current one.
    GameObject::Create("RunTime");

    auto op = Levels::LoadAsync(1);
    EXPECT_FALSE(op->isDone);
    // The load completes only as frames are run. The cap of 100 turns a load that never finishes
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 100 && !op->isDone; ++i) world.Frame();
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(Levels::Active(), 1);
    EXPECT_NE(world.Find("Kept"), nullptr);
    EXPECT_NE(world.Find("Two"), nullptr);
    EXPECT_EQ(world.Find("One"), nullptr);
    EXPECT_EQ(world.Find("RunTime"), nullptr);

    // The bad component type is reported through the operation's failed and error members, not as
    // an exception out of Frame().
    auto bad = Levels::LoadAsync(2);
    for (int i = 0; i < 100 && !bad->isDone; ++i) world.Frame();
    EXPECT_TRUE(bad->failed);
    EXPECT_NE(bad->error.find("unknown component type \"Nope\""), std::string::npos);
    EXPECT_NE(world.Find("Two"), nullptr) << "a failed load changes nothing";
    EXPECT_EQ(Levels::Active(), 1);
    // An index outside the list of three has already failed on return, with no frame run.
    EXPECT_TRUE(Levels::LoadAsync(9)->failed);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
