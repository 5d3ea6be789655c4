// The garage level of the game's content: paints, wheels and bodies tried on and bought with
// the player's cash, what is saved of them, and the panel of the body on the stand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "asset/AssetParts.h"
#include "core/MnLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/Time.h"
#include "game/ButtonColor.h"
#include "game/ButtonWheel.h"
#include "game/GridButtonColor.h"
#include "game/GridButtonWheel.h"
#include "game/HudKeys.h"
#include "game/IndexBody.h"
#include "game/MnGarage.h"
#include "game/PowersPanel.h"
#include "localization/Translations.h"
#include "save/MnSave.h"
#include "support/ScreenSize.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;

// Plays the garage level through its own controls: a click goes to a named control or a part's
// button, a frame runs, and the labels and records are compared. Three records of a body are told
// apart: bodyTemp holds what is tried on, Current() is the car's record in memory, and Stored() is
// what loading from storage gives. The constructor sets up storage, clock, content and
// translations before a level exists. A test then has to call Load first, because the helpers read
// roots_ and the instances the level brings.
class GarageTest : public Engine::Testing::WorldTest {
protected:
    GarageTest() {
        // The directory is set before the preferences are reloaded, so that a test starts on its
        // own storage and not on values an earlier one left in memory.
        Engine::Storage::SetDataDir(data.path());
        Engine::PlayerPrefs::Reload();
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>());
        Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Engine::Physics::LoadSettings();
        Localization::Translations::Load();
        // The same 3 that Load passes to BuildScene.
        MnLoader::loadedLevel = 3;
    }
    ~GarageTest() override {
        // Input, the loaded level and the translations are static and outlive the fixture, so they
        // are put back for the next test.
        Engine::Input::Reset();
        MnLoader::loadedLevel = 0;
        Localization::Translations::Reset();
    }

    // The garage with the player's cash, a few frames in.
    void Load(int cash) {
        roots_ = Engine::BuildScene(Engine::ParseSceneFile("levels/Garage.json"), 3);
        // The cash goes in once the scene has brought MnSave, and before the first frames run.
        MnSave::ins->player.SetCash(cash);
        world.Run(3);
    }
    // The first segment picks a root by name and the rest is looked up below it:
    // "GarageUI/Price/Buy" gives the root "GarageUI" and the path "Price/Buy". Without a slash the
    // whole path is the root's name and the root itself is returned. Anything not found gives
    // null.
    GameObject* Find(const std::string& path) const {
        const std::string root = path.substr(0, path.find('/'));
        for (GameObject* g : roots_) {
            if (g->name != root) continue;
            if (root.size() == path.size()) return g;
            Engine::Transform* t = g->transform().Find(path.substr(root.size() + 1));
            return t ? &t->gameObject() : nullptr;
        }
        return nullptr;
    }
    // A failed assertion leaves only this helper, before its frame runs; the calling test goes on.
    void Click(const std::string& path) {
        ASSERT_TRUE(HudKeys::Click(Find(path))) << path << " is absent or hidden";
        world.Frame();
    }
    // Empty elements and buttons without an asset are skipped. A missing grid or name is recorded
    // as a failure and gives null, so callers assert the result before they use it.
    template <class Grid>
    ButtonPart* Part(Grid* grid, const std::string& name) const {
        EXPECT_NE(grid, nullptr);
        if (grid)
            for (const auto& b : grid->button)
                if (b && b->asset && b->asset->assetName == name) return b.Get();
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    ButtonPart* Paint(const std::string& name) const {
        return Part(MnGarage::ins->gridButtonColor.Get(), name);
    }
    ButtonPart* Wheel(const std::string& name) const {
        return Part(MnGarage::ins->gridButtonWheel.Get(), name);
    }
    // The click alone does not tell what happens next: a locked part is only tried on, while a
    // free or bought one is fitted at once.
    void Try(ButtonPart* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(HudKeys::Click(&button->gameObject()));
        world.Frame();
    }
    // Fails while the price tag is hidden, which is why tests that buy without one call
    // OnButtonBuy directly.
    void Buy() { Click("GarageUI/Price/Buy"); }

    static int Cash() { return MnSave::ins->player.Cash(); }
    static Save::SvAssetBody& Current() { return *MnSave::ins->asset.BodyCurrent(); }
    // The body's record as it is stored.
    static Save::SvAssetBody Stored(std::uint8_t id) {
        Save::SvAssetBody stored;
        stored.id = id;
        // A paint the tests never expect, so a record that Load left untouched cannot pass for a
        // saved one.
        stored.curColor = 99;
        stored.Load();
        return stored;
    }
    // Flags are indexed by part id; an id past the end of the list counts as not bought.
    static bool Bought(const Array<bool>& flags, int id) {
        return id < flags.Length() && flags[id];
    }
    // An absent object counts as not shown, and so does one whose parent is switched off.
    bool Shown(const std::string& path) const {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        GameObject* g = Find(path);
        auto* text = g ? g->GetComponent<Engine::Text>() : nullptr;
        // The placeholder makes a missing object or component fail the comparison with a readable
        // value instead of a null access.
        return text ? text->text() : "<no text>";
    }
    // The id of the paint on the preview's chassis, from the colour entries.
    static Vehicle::Vehicle* Preview() {
        Builder::BuilderData* data = MnGarage::ins->builderData.Get();
        if (!data) return nullptr;
        std::vector<Vehicle::Vehicle*> cars;
        data->gameObject().GetComponentsInChildren(cars, true);
        // The first vehicle below the builder's object, or null when it has none.
        return cars.empty() ? nullptr : cars.front();
    }

    Engine::Testing::TempDir data;
    std::vector<GameObject*> roots_;
};

TEST_F(GarageTest, BuyingAPaintTakesItsPriceOnceAndSavesItBoughtAndFitted) {
    Load(5000);
    ButtonPart* blue = Paint("Blue");  // 500$
    ButtonPart* red = Paint("Red");    // free, every body's first paint
    ASSERT_TRUE(blue && red);
    EXPECT_TRUE(blue->isLockedShown());
    EXPECT_TRUE(red->isSelectedShown());
    EXPECT_FALSE(Shown("GarageUI/Price"));

    Try(blue);
    EXPECT_TRUE(Shown("GarageUI/Price"));
    EXPECT_EQ(TextOf("GarageUI/Price/Amount"), "500$");
    EXPECT_EQ(TextOf("GarageUI/Price/Choice"), "Blue paint");
    EXPECT_EQ(MnGarage::ins->bodyTemp->curColor, blue->asset->id) << "tried on the preview";
    // 3 is the red paint's id, as the stored record shows once red is chosen again below.
    EXPECT_EQ(Current().curColor, 3) << "not the car's until bought";
    EXPECT_TRUE(red->isSelectedShown());
    EXPECT_EQ(Cash(), 5000);

    Buy();
    EXPECT_EQ(Cash(), 4500);
    EXPECT_FALSE(Shown("GarageUI/Price"));
    EXPECT_FALSE(blue->isLockedShown());
    EXPECT_TRUE(blue->isSelectedShown());
    EXPECT_FALSE(red->isSelectedShown());
    // Read back through a new record, so this shows that the purchase reached storage and not just
    // memory.
    const Save::SvAssetBody stored = Stored(0);
    EXPECT_EQ(stored.curColor, blue->asset->id);
    EXPECT_TRUE(Bought(stored.color, blue->asset->id));
    EXPECT_EQ(TextOf("GarageUI/Top/Cash"), "Cash: 4500$");

    // Bought: the buy control (hidden now) does nothing more, whichever was chosen last.
    MnGarage::ins->OnButtonBuy();
    // Blue is now bought and red is free, so neither choice leaves anything to pay for, and the
    // cash stays at 4500 through all three calls.
    Try(blue);
    MnGarage::ins->OnButtonBuy();
    Try(red);
    MnGarage::ins->OnButtonBuy();
    EXPECT_EQ(Cash(), 4500);
    EXPECT_EQ(Stored(0).curColor, 3) << "a free paint is fitted at once";

    // Bought for this body only.
    Click("GarageUI/Next");
    // Only the trial record is marked, so no cash moves. Blue showing as locked here proves that
    // its purchase belongs to the first body's record.
    MnGarage::ins->bodyTemp->owned = true;  // as if the Sedan were the player's
    MnGarage::ins->RefreshGrids();
    EXPECT_TRUE(blue->isLockedShown());
}

// With 1000$ against a price of 5000$ the purchase has to stop before anything is written. The
// cash, the trial record, the car's record and the stored one are each compared, because a partial
// write could show in just one of them.
TEST_F(GarageTest, AWheelSetThePlayerCannotAffordShowsTheRefusalAndChangesNothing) {
    Load(1000);
    ButtonPart* racing = Wheel("Racing");  // 5000$
    ASSERT_NE(racing, nullptr);
    Try(racing);
    EXPECT_EQ(TextOf("GarageUI/Price/Amount"), "5000$");
    Buy();
    EXPECT_TRUE(Shown("Services/Window"));
    EXPECT_EQ(TextOf("Services/Window/Panel/Info"),
              "You don't have enough cash.\nYou can add money from the store.");
    EXPECT_EQ(Cash(), 1000);
    EXPECT_TRUE(racing->isLockedShown());
    // The wheel is still on trial after the refusal, so its price stays up.
    EXPECT_TRUE(Shown("GarageUI/Price"));
    EXPECT_FALSE(Bought(MnGarage::ins->bodyTemp->wheel, racing->asset->id));
    EXPECT_EQ(Current().curWheel, 0);
    EXPECT_EQ(Stored(0).curWheel, 0);
    EXPECT_FALSE(Bought(Stored(0).wheel, racing->asset->id));
    Click("Services/Window/Panel/Accept");
    EXPECT_FALSE(Shown("Services/Window"));
}

TEST_F(GarageTest, APartOnlyTriedIsNotSavedWithTheNextPartChosen) {
    Load(5000);
    // Gold costs exactly the cash in hand, so it is the missing purchase, not a lack of money,
    // that keeps it out of the records.
    ButtonPart* gold = Paint("Gold");    // 5000$, tried only
    ButtonPart* steel = Wheel("Steel");  // free
    ButtonPart* sport = Wheel("Sport");  // 1500$
    ASSERT_TRUE(gold && steel && sport);
    Try(gold);
    // A free wheel is saved as soon as it is chosen; that save must leave the car's paint at 3
    // although the preview wears gold.
    Try(steel);
    EXPECT_EQ(Current().curColor, 3);
    EXPECT_EQ(Stored(0).curColor, 3);
    EXPECT_EQ(MnGarage::ins->bodyTemp->curColor, gold->asset->id) << "still on the preview";

    // A wheel bought while the gold paint is on trial: the wheel is saved, the paint is not.
    Try(sport);
    Buy();
    // 5000 - 1500: only the wheel is charged, not the gold paint tried before it.
    EXPECT_EQ(Cash(), 3500);
    EXPECT_EQ(Stored(0).curWheel, sport->asset->id);
    EXPECT_EQ(Stored(0).curColor, 3);

    // Back to the saved car.
    Click("GarageUI/Reset");
    // Reset drops the gold paint but keeps the sport wheel, since that one had been bought.
    EXPECT_EQ(MnGarage::ins->bodyTemp->curColor, 3);
    EXPECT_EQ(MnGarage::ins->bodyTemp->curWheel, sport->asset->id);
}

TEST_F(GarageTest, ABodyIsLockedUntilItIsBoughtAndASecondBuyChargesNothing) {
    Load(30000);
    EXPECT_TRUE(Shown("GarageUI/Unlocked/Parts"));
    Click("GarageUI/Next");  // the Sedan, 12000$
    // The pointer is kept for the whole test; the browser's asset changes with the body on the
    // stand.
    auto* browser = Find("GarageUI/IndexBody")->GetComponent<IndexBody>();
    ASSERT_TRUE(browser->asset);
    EXPECT_EQ(browser->asset->assetName, "Sedan");
    EXPECT_TRUE(browser->IsLocked());
    EXPECT_TRUE(Shown("GarageUI/Price"));
    EXPECT_FALSE(Shown("GarageUI/Unlocked/Parts"));
    EXPECT_EQ(TextOf("GarageUI/Price/Amount"), "12000$");
    EXPECT_EQ(MnSave::ins->player.LastBody(), 0) << "a locked body is not the car";
    MnGarage::ins->SaveCache();  // as a part chosen for it would
    EXPECT_EQ(MnSave::ins->player.LastBody(), 0) << "nor is it made the car by saving";
    // Back to the saved car: the Sedan's price tag goes, and buying pays for nothing.
    Click("GarageUI/Reset");
    EXPECT_FALSE(Shown("GarageUI/Price"));
    // Called directly because the price tag is hidden. A Sedan still held as the choice after the
    // reset would cost 12000$ here.
    MnGarage::ins->OnButtonBuy();
    EXPECT_EQ(Cash(), 30000);
    EXPECT_FALSE(Stored(1).owned);
    // Reset went back to the first body, so one step leads to the Sedan again.
    Click("GarageUI/Next");

    Buy();
    // 30000 - 12000.
    EXPECT_EQ(Cash(), 18000);
    EXPECT_FALSE(browser->IsLocked());
    EXPECT_FALSE(Shown("GarageUI/Price"));
    EXPECT_TRUE(Shown("GarageUI/Unlocked/Parts"));
    EXPECT_EQ(MnSave::ins->player.LastBody(), 1);
    EXPECT_TRUE(Stored(1).owned);
    MnGarage::ins->OnButtonBuy();
    EXPECT_EQ(Cash(), 18000);

    // Previous from the first body shows the last; next from the last the first.
    Click("GarageUI/Previous");
    // The first step goes from the Sedan to the Hatch, the second wraps round to the last body.
    Click("GarageUI/Previous");
    EXPECT_EQ(browser->asset->assetName, "Coupe");
    Click("GarageUI/Next");
    EXPECT_EQ(browser->asset->assetName, "Hatch");
    // The last body was 1 after the purchase, so browsing alone has brought it back to 0.
    EXPECT_EQ(MnSave::ins->player.LastBody(), 0) << "browsing an unlocked body makes it the car";
}

TEST_F(GarageTest, ThePanelShowsTheBodysClassAndItsFiguresFromItsSettings) {
    // Tiers 0 to 3 run from D up to A, and a tier beyond them, such as 9, stays at A. The letter
    // needs no level, so it is checked before one is loaded.
    for (const auto& [tier, letter] :
         std::vector<std::pair<int, const char*>>{{0, "D"}, {1, "C"}, {2, "B"}, {3, "A"}, {9, "A"}})
        EXPECT_EQ(PowersPanel::ClassLetter(tier), letter) << tier;

    Load(5000);
    const std::string panel = "GarageUI/Powers/";
    auto slider = [&](const char* name) {
        return Find(panel + name)->GetComponent<Engine::Slider>()->value();
    };
    EXPECT_EQ(TextOf(panel + "Name"), "Hatch");
    EXPECT_EQ(TextOf(panel + "Class"), "Class D");
    EXPECT_EQ(TextOf(panel + "SpeedValue"), "170 Km/h");
    EXPECT_EQ(TextOf(panel + "TorqueValue"), "150.0");
    EXPECT_EQ(TextOf(panel + "SteeringValue"), "35.0");
    // A bar shows the figure as a share of its full scale: 170 of 250 is 0.68, 150 of 3000 is 0.05
    // and 35 of 45 is about 0.78.
    EXPECT_FLOAT_EQ(slider("Speed"), 170.0f / 250);
    EXPECT_FLOAT_EQ(slider("Torque"), 150.0f / 3000);
    EXPECT_FLOAT_EQ(slider("Steering"), 35.0f / 45);

    // On the stand the car stands still with its low beams on; its live figures read 0.
    Vehicle::Vehicle* car = Preview();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->lowBeam());
    EXPECT_EQ(car->engineTorque(), 0);

    Click("GarageUI/Next");
    Click("GarageUI/Next");  // the Pickup: class C, the strongest engine
    EXPECT_EQ(TextOf(panel + "Name"), "Pickup");
    EXPECT_EQ(TextOf(panel + "Class"), "Class C");
    EXPECT_EQ(TextOf(panel + "TorqueValue"), "335.0");
    EXPECT_EQ(TextOf(panel + "SteeringValue"), "30.0");
    EXPECT_EQ(TextOf(panel + "SpeedValue"), "160 Km/h");
    // 335 of 3000 is about 0.112.
    EXPECT_LE(slider("Torque"), 0.12f) << "within the bar's range";
}

TEST_F(GarageTest, TheStandTurnsByItselfByKeysAndByADragAcrossTheCar) {
    // The drag below is given in pixels, so the screen size is fixed to keep its start on the car
    // and its length the same.
    Engine::Testing::ScreenSize screen(1280, 720);
    Load(5000);
    Engine::Transform& stand = *MnGarage::ins->buildPivot;
    const Engine::Transform& car = MnGarage::ins->builderData->transform();
    auto angle = [&] { return stand.localEulerAngles().y; };
    const float start = angle();
    world.Run(60);  // a second by itself at 12 degrees a second
    EXPECT_NEAR(angle(), start + 12, 0.5);
    EXPECT_NEAR(car.position().y, stand.position().y, 1e-3) << "the car stays on its stand";
    std::vector<Engine::AudioSource*> sounds;
    car.gameObject().GetComponentsInChildren(sounds, true);
    // Without this the loop below would pass on an empty list.
    EXPECT_FALSE(sounds.empty());
    for (const Engine::AudioSource* sound : sounds)
        EXPECT_EQ(sound->EffectiveVolume(), 0.0f) << sound->gameObject().name << " on the stand";

    // Q held for half a second: 45 degrees back, and then it waits before turning by itself.
    Engine::Input::InjectKey("Q", true);
    world.Run(30);
    Engine::Input::InjectKey("Q", false);
    // Turning by itself would add 12 degrees in this second, far more than the tolerance of 1, so
    // the check also proves the wait.
    world.Run(60);
    EXPECT_NEAR(angle(), start + 12 - 45, 1);

    // A drag across the car, 100 pixels to the left: 40 degrees the other way.
    const float before = angle();
    // The pointer goes from 640 to 590 to 540, with a frame after each step so that each move is
    // handled on its own; 100 pixels for 40 degrees is 0.4 degrees a pixel.
    Engine::PointerInput::Down(0, {640, 330});
    world.Frame();
    Engine::PointerInput::Move(0, {590, 330});
    world.Frame();
    Engine::PointerInput::Move(0, {540, 330});
    world.Frame();
    Engine::PointerInput::Up(0, {540, 330});
    world.Frame();
    EXPECT_NEAR(angle(), before + 40, 1);
}

}  // namespace
}  // namespace Quarn::Tarnwick
