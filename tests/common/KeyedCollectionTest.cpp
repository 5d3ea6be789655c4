/*
 * Checks the keyed collections, which hold a list of pairs that scene data fills and a map that
 * code looks things up in. Setup is the step between them: it moves nothing by itself at load, so
 * a holder must call it before its first lookup. The tests follow a collection through Setup on
 * its own, loading from scene text, rejected data and cloning, with a small component as the
 * owner.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/xCollection.h"
#include "common/xDictionary.h"
#include "engine/scene/Scene.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using Engine::GameObject;
using Engine::LogType;
using ByteMap = xDictionary::StringByte::MapType;

// A vehicle-like owner of collections, as the builder and the cameras hold them.
struct KeyedHolder : Engine::Component {
    xDictionary::StringByte keyPart;
    xDictionary::IntTransform keyCamera;
    xDictionary::StringTransform points;
    xDictionary::StringFloat limits;
    // The names given here are the keys that scene text uses for the fields. Renaming one breaks
    // kCar and the texts of the bad pairs below.
    static void Bind(Engine::TypeBuilder<KeyedHolder>& t) {
        t.Field("keyPart", &KeyedHolder::keyPart)
            .Field("keyCamera", &KeyedHolder::keyCamera)
            .Field("points", &KeyedHolder::points)
            .Field("limits", &KeyedHolder::limits);
    }
};
// Makes the type known to the scene loader under the name that the "type" entries below use.
const Engine::Registered<KeyedHolder> registered("KeyedHolder");

class KeyedCollectionTest : public Engine::Testing::WorldTest {};

// Setup takes the pairs in list order and keeps what it added before the clash. With "Body"
// already 7, the list Wheel, Body, Color adds Wheel, fails at Body without changing the 7, and
// never reaches Color.
TEST_F(KeyedCollectionTest, SetupAddsTheListAndStopsAtAKeyAlreadyPresent) {
    struct Case {
        const char* name;
        ByteMap before;
        std::optional<std::vector<xCollection::StringByte>> list;  // nullopt: a null list
        ByteMap after;
        const char* error;  // nullptr: Setup succeeds
    } cases[] = {
        {"empty list", {{"x", 5}}, std::vector<xCollection::StringByte>{}, {{"x", 5}}, nullptr},
        {"null list", {{"x", 5}}, std::nullopt, {{"x", 5}}, nullptr},
        {"two pairs",
         {},
         std::vector<xCollection::StringByte>{{"a", 1}, {"b", 2}},
         {{"a", 1}, {"b", 2}},
         nullptr},
        {"key put there by code",
         {{"Body", 7}},
         std::vector<xCollection::StringByte>{{"Wheel", 2}, {"Body", 3}, {"Color", 4}},
         {{"Body", 7}, {"Wheel", 2}},
         "StringByte.Setup: key already present: Body"},
        {"key repeated in the list",
         {},
         std::vector<xCollection::StringByte>{{"a", 1}, {"a", 9}, {"b", 2}},
         {{"a", 1}},
         "StringByte.Setup: key already present: a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The captured log lasts for the whole test, so without this an error from one case would
        // be counted in the next.
        log.Clear();
        xDictionary::StringByte collection;
        collection.dictionary = c.before;
        // The optional keeps a null list apart from an empty one. Setup has to succeed quietly on
        // both.
        collection._dictionary = c.list ? Array<xCollection::StringByte>(*c.list) : nullptr;
        EXPECT_EQ(collection.Setup(), c.error == nullptr);
        EXPECT_EQ(collection.dictionary, c.after);
        if (c.error) {
            EXPECT_EQ(log.Count(LogType::Error), 1);
            EXPECT_TRUE(log.Has(LogType::Error, c.error));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }

    // A second Setup meets its own first key; integer keys are named as numbers.
    xDictionary::IntTransform cameras;
    cameras._dictionary = {{2, nullptr}};
    EXPECT_TRUE(cameras.Setup());
    EXPECT_FALSE(cameras.Setup());
    EXPECT_TRUE(log.Has(LogType::Error, "IntTransform.Setup: key already present: 2"));
    // The failed call neither removed the entry nor added a second one.
    EXPECT_EQ(cameras.dictionary.size(), 1u);
}

// The data covers the edges: 255 is the largest value a byte takes, -1 is a valid integer key, a
// null value is a pair without a transform, and "limits" names its value before its key. The
// cameras are children of the car while the start point lies outside it, which matters when the
// car is cloned.
const char* const kCar = R"({"objects": [
  {"name": "Car", "components": [{"type": "KeyedHolder",
     "keyPart": {"_dictionary": [{"key": "Body", "value": 3}, {"key": "Wheel", "value": 255}]},
     "keyCamera": {"_dictionary": [{"key": 0, "value": "Car/Cam0"}, {"key": -1, "value": "Car/Cam1"},
                                   {"key": 5, "value": null}]},
     "points": {"_dictionary": [{"key": "Start", "value": "Road/Start"}]},
     "limits": {"_dictionary": [{"value": 0.5, "key": "Speed"}]}}],
   "children": [{"name": "Cam0"}, {"name": "Cam1"}]},
  {"name": "Road", "children": [{"name": "Start"}]}
]})";

TEST_F(KeyedCollectionTest, SceneDataFillsTheListsAndResolvesTransforms) {
    auto roots = LoadText(kCar);
    KeyedHolder& car = *roots[0]->GetComponent<KeyedHolder>();
    EXPECT_TRUE(car.keyPart.dictionary.empty()) << "the map waits for Setup";
    ASSERT_TRUE(car.keyPart.Setup());
    ASSERT_TRUE(car.keyCamera.Setup());
    ASSERT_TRUE(car.points.Setup());
    ASSERT_TRUE(car.limits.Setup());

    EXPECT_EQ(car.keyPart.dictionary, (ByteMap{{"Body", 3}, {"Wheel", 255}}));
    // Looking up by string_view compiles only because the map accepts it as a key without a
    // std::string being made first.
    EXPECT_EQ(car.keyPart.dictionary.find(std::string_view("Body"))->second, 3);
    ASSERT_EQ(car.keyCamera.dictionary.size(), 3u);
    EXPECT_EQ(car.keyCamera.dictionary.at(0), &world.Find("Car/Cam0")->transform());
    EXPECT_EQ(car.keyCamera.dictionary.at(-1), &world.Find("Car/Cam1")->transform());
    // The pair with the null value still has its entry, so at() finds the key and returns an empty
    // handle.
    EXPECT_FALSE(car.keyCamera.dictionary.at(5));
    EXPECT_EQ(car.points.dictionary.at("Start"), &world.Find("Road/Start")->transform());
    EXPECT_FLOAT_EQ(car.limits.dictionary.at("Speed"), 0.5f);

    // The handles are weak: a destroyed camera point reads as none.
    Engine::DestroyImmediate(*world.Find("Car/Cam1"));
    // Only the handle goes empty. The key stays in the map, or at() would throw, so users of the
    // map must test the handle as well as the key.
    EXPECT_FALSE(car.keyCamera.dictionary.at(-1));
}

// Each text must make the load throw a SceneError whose message contains the given part. The value
// 256 is the first one outside the byte's range, and "dictionary" without the underscore is
// refused because the map is not a scene field.
TEST_F(KeyedCollectionTest, BadPairsAreLoadErrors) {
    struct Case {
        const char* field;
        const char* error;
    } cases[] = {
        {R"("keyPart": {"dictionary": []})", "field \"keyPart\": unknown field \"dictionary\""},
        {R"("keyPart": {"_dictionary": [{"key": "Body", "value": 256}]})",
         "number out of range 0..255"},
        {R"("keyPart": {"_dictionary": [{"key": 1, "value": 2}]})",
         "expected a text, found a number"},
        {R"("keyPart": {"_dictionary": [{"key": "Body", "val": 2}]})", "unknown field \"val\""},
        {R"("keyCamera": {"_dictionary": [{"key": 0, "value": "Nowhere"}]})", "broken reference"},
        {R"("keyCamera": {"_dictionary": {"key": 0}})", "expected a list"},
    };
    for (const Case& c : cases) {
        std::string text =
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "KeyedHolder", )") +
            c.field + "}]}]}";
        try {
            LoadText(text, "levels/Bad.json");
            // Reached only when no exception came, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "loaded: " << c.field;
        } catch (const Engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << "got: " << e.what() << "\nwanted: " << c.error;
        }
    }
}

TEST_F(KeyedCollectionTest, CloningCopiesTheListButNotTheMap) {
    auto roots = LoadText(kCar);
    KeyedHolder& original = *roots[0]->GetComponent<KeyedHolder>();
    ASSERT_TRUE(original.keyPart.Setup());
    ASSERT_TRUE(original.keyCamera.Setup());

    GameObject& copy = Engine::Instantiate(*roots[0]);
    KeyedHolder& clone = *copy.GetComponent<KeyedHolder>();
    // An empty map is what lets the clone run its own Setup below. Had the entries been copied,
    // the first key would already be present and Setup would fail.
    EXPECT_TRUE(clone.keyPart.dictionary.empty());
    EXPECT_TRUE(clone.keyCamera.dictionary.empty());
    EXPECT_TRUE(clone.keyPart._dictionary.ContentEquals(original.keyPart._dictionary));

    // The clone owns its list: changing it leaves the original alone.
    clone.keyPart._dictionary[0].value = 9;
    EXPECT_EQ(original.keyPart._dictionary[0].value, 3);

    // Transforms inside the cloned car point at the clone's children; outside ones stay.
    ASSERT_TRUE(clone.keyCamera.Setup());
    ASSERT_TRUE(clone.points.Setup());
    // The expected transform is looked up from the copy itself, since a search of the world by
    // path could find the original car, which has the same child names.
    EXPECT_EQ(clone.keyCamera.dictionary.at(0), copy.transform().Find("Cam0"));
    EXPECT_NE(clone.keyCamera.dictionary.at(0), original.keyCamera.dictionary.at(0));
    EXPECT_EQ(clone.points.dictionary.at("Start"), &world.Find("Road/Start")->transform());
}

}  // namespace
}  // namespace Quarn
