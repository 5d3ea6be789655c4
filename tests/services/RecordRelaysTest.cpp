/*
 * Checks the relays that pass values of the player's record on to listeners. Each relay is built
 * inactive, given its listeners and then activated, at which point it reports the current value;
 * after that a setter on the loaded save makes it report again. The tests collect what arrives and
 * compare its order and content. Listeners are removed by hand because they capture the fixture or
 * local variables.
 */
#include <gtest/gtest.h>

#include "save/MnSave.h"
#include "services/RecordRelays.h"
#include "support/CatalogueFixture.h"

namespace Quarn::Testing {
namespace {
using namespace Tool::EventEngine;

class RecordRelaysTest : public CatalogueTest {
protected:
    // The part files are written before the scene is loaded, since its asset manager names the
    // catalogue. Cash of 5000 and level 3 are the values the relays must report first.
    RecordRelaysTest() {
        WriteBody(0);
        WriteParts({{"Body", {"Body0"}}, {"Wheel", {}}});
        LoadText(R"({"objects": [{"name": "Managers", "components": [
            {"type": "MnAsset", "dbPart": "catalogue/Parts.json"},
            {"type": "MnSave", "player": {"cash": 5000, "level": 3}}]}]})");
    }
    // An active object would let the relay report its first value before a listener could be
    // attached. Each call points relayObject at the new object, so it must be activated before the
    // next call.
    template <class T>
    T& Inactive() {
        relayObject = &Engine::GameObject::Create("Relay");
        relayObject->SetActive(false);
        return relayObject->AddComponent<T>();
    }
    Engine::GameObject* relayObject = nullptr;
    std::vector<std::string> got;
};

TEST_F(RecordRelaysTest, CashAndLevelArriveAtOnceAndOnEveryChange) {
    auto& cash = Inactive<OnPlayerCash>();
    cash.eventInt.AddListener(this, [this](int v) { got.push_back("int " + std::to_string(v)); });
    cash.eventString.AddListener(this,
                                 [this](const std::string& v) { got.push_back("text " + v); });
    relayObject->SetActive(true);
    // One change reaches both events, the number first and then its text.
    EXPECT_EQ(got, (std::vector<std::string>{"int 5000", "text 5000"}));
    MnSave::ins->player.SetCash(4200);
    EXPECT_EQ(got.back(), "text 4200");
    cash.eventInt.RemoveListener(this);
    cash.eventString.RemoveListener(this);

    got.clear();
    auto& level = Inactive<OnPlayerLevel>();
    level.eventString.AddListener(this, [this](const std::string& v) { got.push_back(v); });
    relayObject->SetActive(true);
    MnSave::ins->player.SetLevel(4);
    EXPECT_EQ(got, (std::vector<std::string>{"3", "4"}));
    level.eventString.RemoveListener(this);
}

TEST_F(RecordRelaysTest, TheProfileNameAndPictureArriveAtOnceAndOnEveryChange) {
    auto& name = Inactive<OnProfileName>();
    name.onCondition.AddListener(this,
                                 [this](const std::string& v) { got.push_back("[" + v + "]"); });
    relayObject->SetActive(true);
    MnSave::ins->profile.SetName(std::string("Ada"));
    // Two reports are expected, one on activation and one for the new name; the content of the
    // first is left open.
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(got.back(), "[Ada]");
    name.onCondition.RemoveListener(this);

    auto& sprite = Inactive<OnProfileSprite>();
    int pictures = 0;
    // Counts the calls without looking at the sprite, so it does not matter which picture arrives.
    sprite.onCondition.AddListener(this,
                                   [&](const std::shared_ptr<Engine::Sprite>&) { ++pictures; });
    relayObject->SetActive(true);
    EXPECT_EQ(pictures, 1);
    // The listener holds a reference to the local counter, so it must go before the counter does.
    sprite.onCondition.RemoveListener(this);
}

}  // namespace
}  // namespace Quarn::Testing
