// The participant tile and the social profile: the tile shows its participant's score at each
// enabling and each refresh, the placeholder of a waiting slot, and listens no more once it is
// destroyed; the profile tells its listeners of each name and picture that it takes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/world/World.h"
#include "localization/Translations.h"
#include "online/OnlineProfileUI.h"
#include "online/ProfileSocial.h"
#include "save/TryGetValue.h"
#include "services/MnAtlas.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using namespace Engine;

// A tile with its three widgets and a participant's profile, left inactive so that each test
// chooses when it is first enabled.
class OnlineProfileUITest : public Engine::Testing::WorldTest {
protected:
    OnlineProfileUITest() {
        object = &GameObject::Create("Tile");
        // Switched off before the tile is added: enabling shows the score at once, so the widgets
        // and the profile must be in place by then.
        object->SetActive(false);
        tile = &object->AddComponent<OnlineProfileUI>();
        tile->nick = Widget<Text>("Nick");
        tile->image = Widget<Image>("Photo");
        tile->score = Widget<Text>("Score");
        profile = std::make_shared<Save::OnlineProfile>();
        tile->SetProfile(profile);
    }
    // Makes a child object of the tile with one widget on it. The object keeps the component;
    // callers get only a pointer to it.
    template <class W>
    W* Widget(const char* name) {
        GameObject& child = GameObject::Create(name);
        child.transform().SetParent(&object->transform());
        return &child.AddComponent<W>();
    }
    std::string Score() const { return tile->score.Get()->text(); }

    // Plain pointers to what the world holds: after a test destroys the object, neither this nor
    // the tile may be used.
    GameObject* object = nullptr;
    OnlineProfileUI* tile = nullptr;
    // Shared, so the profile lives on when the tile is destroyed, which the listener test needs.
    std::shared_ptr<Save::OnlineProfile> profile;
};

// Rounding is to the nearest number, not towards zero: -3.7 gives -4 where cutting off would give
// -3. The seven-digit score must appear in full, without an exponent.
TEST_F(OnlineProfileUITest, TheScoreShowsRoundedToAWholeNumber) {
    struct Case {
        float score;
        const char* shown;
    };
    const Case cases[] = {
        {12.4f, "12"}, {12.6f, "13"}, {0, "0"}, {-3.7f, "-4"}, {1234567, "1234567"}};
    // Enabled once before the loop, so each new score can reach the text only through Refresh.
    object->SetActive(true);
    for (const Case& c : cases) {
        profile->score = c.score;
        profile->Refresh();
        EXPECT_EQ(Score(), c.shown) << c.score;
    }
}

TEST_F(OnlineProfileUITest, EachEnablingListensOnceMoreUntilTheTileIsDestroyed) {
    profile->score = 5;
    object->SetActive(true);
    EXPECT_EQ(Score(), "5") << "shown at once when enabled";
    object->SetActive(false);
    object->SetActive(true);
    // Disabling removes no listener: one built in and two enablings make 3.
    EXPECT_EQ(profile->onRefresh.Count(), 3) << "the built-in one and one a enabling";

    // A tile destroyed while its participant lives on is no longer told of its refreshes.
    DestroyImmediate(*object);
    // Destruction removes both of the tile's listeners at once, leaving the built-in one.
    EXPECT_EQ(profile->onRefresh.Count(), 1);
    profile->score = 8;
    // Must run without reaching the destroyed tile.
    profile->Refresh();
}

TEST_F(OnlineProfileUITest, AWaitingSlotShowsThePlaceholder) {
    WriteContent("i18n/languages.json", R"({"languages": [{"name": "ENGLISH", "file": "en.po"}]})");
    WriteContent("i18n/en.po",
                 "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "msgid \"Waiting\"\nmsgstr \"Waiting...\"\n");
    Localization::Translations::Load();
    const auto photo = Serialization::Generic::WholeSprite(std::make_shared<Texture2D>(2, 2));
    MnAtlas::dicSprite["DefaultPhoto-1"] = photo;
    // A score other than 0, so that the "0" expected below can come only from the placeholder.
    profile->score = 42;
    object->SetActive(true);

    tile->Waiting();
    EXPECT_EQ(tile->nick.Get()->text(), "Waiting...");
    EXPECT_EQ(tile->image.Get()->sprite(), photo);
    EXPECT_EQ(Score(), "0");
    // The sprite table and the translations are static, so they are emptied here to keep them out
    // of later tests.
    MnAtlas::dicSprite.clear();
    Localization::Translations::Reset();
}

// Needs no world, so it is a plain test. The address of the list serves as the listeners' key.
TEST(ProfileSocialTest, ANameOrPictureIsTakenAndToldUnlessItIsEmpty) {
    ProfileSocial social;
    std::vector<std::string> heard;
    social.onName.Add(&heard, [&](const std::string& name) { heard.push_back("name " + name); });
    social.onTexture.Add(&heard, [&](const std::shared_ptr<Texture2D>& t) {
        // Reads the width without a null check, so it relies on SetTexture not passing on an empty
        // picture.
        heard.push_back("texture " + std::to_string(t->width()));
    });
    social.onRefresh.Add(&heard, [&] { heard.push_back("refresh"); });

    social.SetName(std::string("Ada"));
    social.SetName(std::string(""));
    social.SetName(std::nullopt);
    social.SetName(std::string("Ada"));  // the same name again tells again
    EXPECT_EQ(social.Name(), "Ada");
    social.SetTexture(nullptr);
    EXPECT_EQ(social.Texture(), nullptr);
    const auto picture = std::make_shared<Texture2D>(3, 2);
    social.SetTexture(picture);
    EXPECT_EQ(social.Texture(), picture);
    social.OnRefresh();
    // Each value taken is told first and followed by a refresh, giving six entries for two names
    // and one picture. The empty name, the missing one and the null picture add none, and the
    // direct OnRefresh adds the seventh.
    EXPECT_EQ(heard, (std::vector<std::string>{"name Ada", "refresh", "name Ada", "refresh",
                                               "texture 3", "refresh", "refresh"}));
}

}  // namespace
}  // namespace Quarn
