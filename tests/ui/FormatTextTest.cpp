// Translated texts with placeholders, and the button that broadcasts its click.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiLayout.h"
#include "localization/Translations.h"
#include "messenger/Messenger.h"
#include "ui/FormatText.h"
#include "ui/Widgets.h"

namespace Quarn {
namespace {

using namespace Engine;
using Localization::Translations;

// Translations is shared state outside the world, so the fixture resets it on the way in and on
// the way out, and each test starts from the two catalogues written here.
class FormatTextTest : public Engine::Testing::UiTest {
protected:
    FormatTextTest() {
        const char* header =
            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        WriteContent("i18n/languages.json", R"({"languages": [
            {"name": "ENGLISH", "file": "en.po"}, {"name": "GERMAN", "file": "de.po"}]})");
        // "Broken" has an opening brace with no partner, and the German file leaves that key out,
        // so one label covers both a bad format and a missing translation.
        WriteContent("i18n/en.po", std::string(header) +
                                       "msgid \"Reward\"\nmsgstr \"Reward {0}\"\n\n"
                                       "msgid \"Broken\"\nmsgstr \"Reward {0\"\n");
        WriteContent("i18n/de.po", std::string(header) + "msgid \"Reward\"\nmsgstr \"Lohn {0}\"\n");
        // Load comes last because it reads the language list and catalogues written above.
        Translations::Reset();
        Translations::Load();
    }
    ~FormatTextTest() override { Translations::Reset(); }
};

TEST_F(FormatTextTest, ShowsTheFormattedTranslationAndFollowsTheLanguage) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Label", "components": [{"type": "Text"},
        {"type": "FormatText", "key": "Reward", "end": "!", "args": ["5"]}]},
      {"name": "Localize", "components": [{"type": "MnLocalize"}]},
      {"name": "Bad", "components": [{"type": "Text"},
        {"type": "FormatText", "key": "Broken", "front": "> ", "args": ["5"]}]}]})");
    world.Run(1);
    Text& label = *roots[0]->GetComponent<Text>();
    EXPECT_EQ(label.text(), "Reward 5!");
    // A format that cannot be expanded shows as it stands, with a warning naming the fault.
    EXPECT_EQ(roots[2]->GetComponent<Text>()->text(), "> Reward {0");
    // The 7 is a zero-based offset: "Reward " fills 0 to 6 and the brace follows.
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "FormatText on \"Bad\": an unmatched \"{\" at 7 in \"Reward {0\""));

    // No frame runs between the change and the checks, so the labels must be rewritten within this
    // call. A key without a translation shows as itself, still behind its front text.
    Translations::SetCurrentLanguage("GERMAN");
    EXPECT_EQ(label.text(), "Lohn 5!");
    EXPECT_EQ(roots[2]->GetComponent<Text>()->text(), "> Broken") << "no German for it";
}

TEST_F(FormatTextTest, AnFxButtonBroadcastsItsClick) {
    Canvas& canvas = MakeCanvas();
    auto& image = Make<Image>("Shot", canvas);
    image.gameObject().AddComponent<FxButton>();
    int shots = 0;
    // The button is given no message name; the one heard is its object's name, Shot, followed by
    // Button. The address of shots identifies the listener for its removal.
    Messenger::Messenger::AddListener<>("ShotButton", &shots, [&shots] { ++shots; });
    world.Run(1);
    PointerInput::Click(0, {400, 300});
    world.Run(1);
    EXPECT_EQ(shots, 1);
    // The listener holds a reference to a local, so it must go before the test returns.
    Messenger::Messenger::RemoveListener("ShotButton", &shots);
}

}  // namespace
}  // namespace Quarn
