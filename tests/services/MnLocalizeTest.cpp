// Translated texts: refreshed before the first frame, when enabled if asked, and at every change
// of language while an MnLocalize relays it.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "localization/Translations.h"
#include "services/MnLocalize.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using namespace Engine;
using Localization::Translations;

// Two small catalogues are written and loaded before each test, and the translations are reset
// after it, so the chosen language does not carry over.
class MnLocalizeTest : public Engine::Testing::WorldTest {
protected:
    MnLocalizeTest() {
        // The entry with an empty msgid is the catalogue's header, and it declares the encoding of
        // the texts.
        const std::string header =
            "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        WriteContent("i18n/languages.json", R"({"languages": [
            {"name": "ENGLISH", "file": "en.po"}, {"name": "GERMAN", "file": "de.po"}]})");
        WriteContent("i18n/en.po", header + "msgid \"Warning\"\nmsgstr \"Warning!\"\n\n" +
                                       "msgid \"Waiting\"\nmsgstr \"Waiting...\"\n");
        // German has no entry for "Waiting", which the fallback check below depends on.
        WriteContent("i18n/de.po", header + "msgid \"Warning\"\nmsgstr \"Achtung!\"\n");
        Translations::Load();
    }
    ~MnLocalizeTest() override { Translations::Reset(); }

    // The argument is pasted in as a JSON literal, so it must be "true" or "false". In the
    // returned roots, index 0 is the relay and index 1 the label.
    std::vector<GameObject*> Load(const char* refreshOnEnable) {
        return LoadText(std::string(R"({"objects": [
  {"name": "Localize", "components": [{"type": "MnLocalize"}]},
  {"name": "Label", "components": [{"type": "Text", "text": "-"},
     {"type": "LocalizeText", "key": "Warning", "refreshOnEnable": )") +
                        refreshOnEnable + "}]}]}");
    }
};

TEST_F(MnLocalizeTest, ATextShowsItsTermAndFollowsTheLanguage) {
    auto roots = Load("false");
    Text& label = *roots[1]->GetComponent<Text>();
    auto& localized = *roots[1]->GetComponent<LocalizeText>();
    // Loading alone leaves the placeholder; the text is replaced once the world has run.
    EXPECT_EQ(label.text(), "-");
    world.Run(1);
    EXPECT_EQ(label.text(), "Warning!");

    // A new term waits for the next refresh, even across enabling.
    localized.SetKey("Waiting");
    roots[1]->SetActive(false);
    roots[1]->SetActive(true);
    world.Run(1);
    EXPECT_EQ(label.text(), "Warning!");

    Translations::SetCurrentLanguage("GERMAN");
    // No frame runs between the change of language and this check, so the label is refreshed
    // within the call. It also picks up the key set earlier.
    EXPECT_EQ(label.text(), "Waiting") << "the term itself without a German text";
    localized.SetKey("Warning");
    localized.Refresh();
    EXPECT_EQ(label.text(), "Achtung!");
    EXPECT_EQ(MnLocalize::Get("Warning"), "Achtung!");

    // Destroyed texts stop listening; with the relay gone nothing is told at all.
    const int listeners = MnLocalize::onLocalize.Count();
    Destroy(*roots[1]);
    world.Run(1);
    EXPECT_EQ(MnLocalize::onLocalize.Count(), listeners - 1);
    Destroy(*roots[0]);
    world.Run(1);
    int told = 0;
    // The fixture's address is the key the listener is removed by. Removal must come before the
    // end of the test, because the lambda refers to a local counter.
    MnLocalize::onLocalize.Add(this, [&told] { ++told; });
    Translations::SetCurrentLanguage("ENGLISH");
    MnLocalize::onLocalize.Remove(this);
    EXPECT_EQ(told, 0);
}

TEST_F(MnLocalizeTest, RefreshOnEnableRefreshesEachTimeTheTextIsEnabled) {
    auto roots = Load("true");
    Text& label = *roots[1]->GetComponent<Text>();
    // The world has not run yet, so this text can only come from the refresh on enabling.
    EXPECT_EQ(label.text(), "Warning!") << "enabled before its first frame";
    roots[1]->GetComponent<LocalizeText>()->SetKey("Waiting");
    roots[1]->SetActive(false);
    roots[1]->SetActive(true);
    EXPECT_EQ(label.text(), "Waiting...");
}

TEST_F(MnLocalizeTest, ADuplicateManagerRelaysNothingTwice) {
    auto roots = Load("false");
    LoadText(R"({"objects": [{"name": "Second", "components": [{"type": "MnLocalize"}]}]})",
             "levels/Second.json");
    int told = 0;
    MnLocalize::onLocalize.Add(this, [&told] { ++told; });
    Translations::SetCurrentLanguage("GERMAN");
    // Two managers are loaded, and a second relay would make this 2.
    EXPECT_EQ(told, 1);
    MnLocalize::onLocalize.Remove(this);
}

}  // namespace
}  // namespace Quarn
