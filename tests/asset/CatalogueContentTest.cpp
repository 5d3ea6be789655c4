// The game's own catalogue: its tables as the garage and the mission map read them, and every
// body built from a part choice and driven on the vehicle controller it brings.
#include <gtest/gtest.h>

#include <set>

#include "asset/AssetMission.h"
#include "asset/AssetParts.h"
#include "asset/AssetRegion.h"
#include "asset/Builder.h"
#include "asset/MnAsset.h"
#include "engine/render/Renderer.h"
#include "vehicle/CarFixture.h"

namespace Quarn::Tarnwick {
namespace {

using namespace Engine;

// Sets up the asset manager with the game's real tables and vehicle templates, so the tests fail
// when the content files change as well as when the code does. The expected counts, ids and names
// therefore have to be kept in step with the catalogue.
class CatalogueContentTest : public Vehicle::Testing::CarTest {
protected:
    CatalogueContentTest() {
        MnAsset& m = GameObject::Create("Managers").AddComponent<MnAsset>();
        m.dbAsset = Asset::DBM1::Load("catalogue/Assets.json");
        m.dbPart = Asset::DBM1::Load("catalogue/Parts.json");
        m.avatarBase = Template::Load("templates/Avatar.json");
        m.avatarBaseCustom = Template::Load("templates/AvatarCustom.json");
    }
    // Reads the manager through its static handle, the component the constructor added, and
    // dereferences it without a check.
    static MnAsset& Assets() { return *MnAsset::ins.Get(); }

    // A vehicle built from the part choice, standing at `place`.
    static GameObject& Build(const std::shared_ptr<const Template>& templ,
                             const xDictionary::StringByte::MapType& choice, Vector3 place) {
        // The order matters: the choice has to be in the dictionary before TryBuildBase runs,
        // since the body is built from it. An empty choice keeps the one that came with the
        // template. The template must carry BuilderData, so this works for avatarBase but not for
        // avatarBaseCustom.
        GameObject& v = Instantiate(*templ);
        v.transform().SetPosition(place);
        auto* data = v.GetComponent<Builder::BuilderData>();
        if (!choice.empty()) data->keyPart.dictionary = choice;
        data->TryBuildBase();
        return v;
    }
};

TEST_F(CatalogueContentTest, TheTablesHoldTheGamesPartsMissionsAndRegions) {
    Asset::DBM1& parts = *Assets().dbPart;
    ASSERT_EQ(parts.GetDB(std::uint8_t{0}), parts.GetDB("Body"));  // sizes the ownership records
    const struct {
        const char* key;
        int count;
    } tables[] = {{"Body", 4}, {"Wheel", 6}, {"Color", 12}};
    for (const auto& t : tables) {
        Asset::DBM0* table = parts.GetDB(t.key);
        ASSERT_NE(table, nullptr) << t.key;
        ASSERT_EQ(table->Count(), t.count) << t.key;
        // A set drops duplicates, so it ends up as large as the table only if no id occurs twice.
        std::set<int> ids;
        for (int p = 0; p < table->Count(); ++p) {
            auto* item = dynamic_cast<Asset::AssetMainM*>(table->At(p));
            ASSERT_NE(item, nullptr) << t.key << " " << p;
            ids.insert(item->id);
        }
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(t.count)) << t.key << ": ids are unique";
        // The entry with id 0 must be free in each of the three tables.
        EXPECT_TRUE(dynamic_cast<Asset::AssetMainM*>(table->GetByID(0))->IsFree()) << t.key;
    }
    // Each colour of the table is an AssetColor; red is the one every body starts with.
    EXPECT_EQ(dynamic_cast<AssetColor*>(parts.GetByID("Color", 3))->assetName, "Red");

    // Bodies differ in price, speed and handling.
    std::set<int> prices;
    std::set<float> speeds;
    // Speed is read from the vehicle component on the object the table entry refers to, without
    // building a car. Both sets must reach 4, so two bodies that share a price or a top speed fail
    // the test.
    for (int p = 0; p < 4; ++p) {
        auto* body =
            dynamic_cast<AssetBody*>(parts.GetByIndex("Body", static_cast<std::uint8_t>(p)));
        ASSERT_NE(body, nullptr);
        prices.insert(body->price);
        auto* car = body->gameObject().GetComponent<Vehicle::Vehicle>();
        ASSERT_NE(car, nullptr) << body->assetName;
        speeds.insert(car->maxSpeedKmh());
        EXPECT_NE(body->gameObject().GetComponent<Rigidbody>(), nullptr) << body->assetName;
    }
    EXPECT_EQ(prices.size(), 4u);
    EXPECT_EQ(speeds.size(), 4u);

    Asset::DBM0* missions = Assets().dbAsset->GetDB("Mission");
    ASSERT_NE(missions, nullptr);
    ASSERT_EQ(missions->Count(), 10);
    // Mission 0 stands apart from the rest: it brings its own vehicle, has no time limit and pays
    // nothing. That is why the loop below starts at 1.
    auto* demo = dynamic_cast<AssetMission*>(missions->At(0));
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->id, 0);
    EXPECT_TRUE(demo->BringsItsOwnVehicle());
    EXPECT_FALSE(demo->HasTimeLimit());
    EXPECT_EQ(demo->price, 0);
    // Starting from 0 also requires mission 1 to pay something. From there each price must be
    // strictly higher than the one before.
    int lastPrice = 0;
    for (int p = 1; p < missions->Count(); ++p) {
        auto* m = dynamic_cast<AssetMission*>(missions->At(p));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->id, p) << "ids follow the order of play";
        EXPECT_TRUE(m->HasTimeLimit()) << m->assetName;
        EXPECT_GT(m->price, lastPrice) << m->assetName << ": later missions pay more";
        EXPECT_GT(m->priceTime, 0) << m->assetName;
        lastPrice = m->price;
    }
    // After the last mission comes the first again.
    missions->GetByIndex(9);
    // The step is counted from the entry last fetched by index, so the call above matters although
    // its result is dropped. From position 9 of 10, one step on wraps round to position 0.
    EXPECT_EQ(missions->GetByOrder(1), demo);

    Asset::DBM0* regions = Assets().dbAsset->GetDB("Region");
    ASSERT_NE(regions, nullptr);
    auto* home = dynamic_cast<AssetClass::AssetRegion*>(regions->GetByID(0));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->isoCode3.size(), 3u);
}

TEST_F(CatalogueContentTest, EveryBodyIsBuiltWithItsWheelsAndPaintAndDrives) {
    Ground();
    std::vector<Vehicle::Vehicle*> cars;
    // Body 0 gets wheel 1 and colour 4, body 3 gets wheel 4 and colour 7. The colours skip id 3,
    // the red that bodies start with, so a body left unpainted cannot pass. The cars stand 8 apart
    // along x, which leaves each a lane of its own.
    for (int id = 0; id < 4; ++id) {
        GameObject& v = Build(Assets().avatarBase,
                              {{"Body", static_cast<std::uint8_t>(id)},
                               {"Wheel", static_cast<std::uint8_t>(id + 1)},
                               {"Color", static_cast<std::uint8_t>(id + 4)}},
                              {id * 8.0f, 0.6f, 0});
        // The chosen body must be the only child of the vehicle. Wheels, paint slots and the
        // vehicle component are then looked up on that child and not on the root.
        ASSERT_EQ(v.transform().childCount(), 1);
        GameObject& body = v.transform().GetChild(0).gameObject();
        for (const char* place : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            EXPECT_EQ(body.transform().Find(place)->childCount(), 1) << body.name << place;
        const auto* color = dynamic_cast<AssetColor*>(Assets().dbPart->GetByID("Color", id + 4));
        for (const char* slot : {"Model/Body", "Model/Cabin"}) {
            Transform* node = body.transform().Find(slot);
            ASSERT_NE(node, nullptr) << body.name << " " << slot;
            auto* paint = node->gameObject().GetComponent<MeshRenderer>();
            ASSERT_NE(paint, nullptr) << body.name << " " << slot;
            EXPECT_EQ(paint->materials()[0]->color(), color->color) << body.name << " " << slot;
        }
        // The glass is left as it is.
        auto* glass =
            body.transform().Find("Model/Glass")->gameObject().GetComponent<MeshRenderer>();
        // Only Model/Body and Model/Cabin take the chosen colour. If painting spread to each
        // renderer of the body, the glass would match it and fail here.
        EXPECT_NE(glass->sharedMaterials()[0]->color(), color->color) << body.name;
        cars.push_back(body.GetComponent<Vehicle::Vehicle>());
        ASSERT_NE(cars.back(), nullptr);
        EXPECT_EQ(cars.back()->wheelCount(), 4) << body.name;
    }
    // The cars are placed at a height of 0.6 and need time to settle before all four wheels can be
    // expected to touch the ground.
    RunSeconds(1);
    for (Vehicle::Vehicle* car : cars) {
        for (int w = 0; w < 4; ++w) EXPECT_TRUE(car->wheel(w).contact) << car->gameObject().name;
        car->SetInputs(0, 1, 0, 0);
    }
    // All cars run in the same simulation with the same inputs. After 4 seconds each must have
    // passed 30 km/h and moved more than 10 along z, and a height between 0.2 and 0.8 rules out
    // one that sank, took off or fell.
    RunSeconds(4);
    for (Vehicle::Vehicle* car : cars) {
        EXPECT_GT(car->speedKmh(), 30) << car->gameObject().name;
        EXPECT_GT(car->transform().position().z, 10) << car->gameObject().name;
        EXPECT_NEAR(car->transform().position().y, 0.5f, 0.3f) << car->gameObject().name;
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(CatalogueContentTest, TheMissionsOwnVehicleIsFixedAndDrivesAsItIs) {
    Ground();
    GameObject& v = Instantiate(*Assets().avatarBaseCustom);
    v.transform().SetPosition({0, 0.6f, 0});
    // No part choice applies to it: the spawn must not dress it.
    EXPECT_EQ(v.GetComponent<Builder::BuilderData>(), nullptr);
    // Here the vehicle component sits on the instance itself, whereas a vehicle built from parts
    // has it on the body below the root.
    auto* car = v.GetComponent<Vehicle::Vehicle>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->wheelCount(), 4);
    RunSeconds(1);
    car->SetInputs(0, 1, 0, 0);
    RunSeconds(3);
    EXPECT_GT(car->speedKmh(), 20);
}

}  // namespace
}  // namespace Quarn::Tarnwick
