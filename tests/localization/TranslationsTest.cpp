/*
 * Runs the static Translations class against small content folders that each test writes into a
 * temporary directory, and at the end against the game's own content. A test writes the language
 * list and the .po files first, because the first query loads them; later edits take effect only
 * through an explicit Load. Since that class keeps its state between tests, the fixture resets it
 * before and after each one and counts its change notices. Failures take two forms here: Load
 * throws a SceneError, while a query logs a line and falls back to the term itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "BuildPaths.h"
#include "engine/scene/Scene.h"
#include "localization/PoFile.h"
#include "localization/Translations.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Quarn::Localization {
namespace {

using Engine::LogType;

const char* const kHeader = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"
)";

// Gives each test an empty content root, a captured log and a count of language changes.
class TranslationsTest : public ::testing::Test {
protected:
    // The members declared below are already built when this body runs, so the folder exists
    // before it becomes the content root.
    TranslationsTest() {
        Engine::Content::SetRoot(content.path());
        Translations::Reset();
        // The listener captures this fixture, and the fixture's address is also the key that
        // removes it again.
        Translations::onLanguageChanged.Add(this, [this] { ++changes; });
    }
    ~TranslationsTest() override {
        // The signal is static and outlives the fixture, so a listener left behind would write to
        // a destroyed counter in a later test.
        Translations::onLanguageChanged.Remove(this);
        Translations::Reset();
    }

    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = content / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // Load reads it. An existing file is replaced, which the reload tests rely on.
        std::ofstream(file) << text;
    }
    // English, German and a disabled French.
    void WriteThreeLanguages() {
        // The order matters: tests read French at index 1 and German at index 2, and English is
        // the first enabled entry. French has no displayName, to show what stands in for one.
        Write("i18n/languages.json", R"({"languages": [
            {"name": "ENGLISH", "displayName": "English", "file": "en.po"},
            {"name": "FRENCH", "file": "fr.po", "disabled": true},
            {"name": "GERMAN", "displayName": "Deutsch", "file": "de.po"}]})");
        // The raw string needs its own delimiter, as the text "Garage (menu)" holds a parenthesis
        // followed by a quote, which would end a plain one. The entries cover a plural, a fuzzy
        // one, one with a context and an obsolete one.
        Write("i18n/en.po", std::string(kHeader) + R"po(
msgid "Warning"
msgstr "Warning"

msgid "YouRewarded0Cash"
msgstr "You were rewarded {[0]}!"

msgid "Car"
msgid_plural "Cars"
msgstr[0] "Car"
msgstr[1] "Cars"

#, fuzzy
msgid "Unsure"
msgstr "Not sure yet"

msgctxt "menu"
msgid "Garage"
msgstr "Garage (menu)"

#~ msgid "Gone"
#~ msgstr "Long gone"
)po");
        Write("i18n/fr.po", std::string(kHeader) + "\nmsgid \"Warning\"\nmsgstr \"Attention\"\n");
        // German leaves one msgstr empty and omits the other terms, so both kinds of gap can be
        // tested.
        Write("i18n/de.po", std::string(kHeader) + R"(
msgid "Warning"
msgstr "Warnung"

msgid "YouRewarded0Cash"
msgstr ""
)");
    }

    Engine::Testing::TempDir content;
    Engine::Testing::LogCapture log;
    int changes = 0;
};

// No Load is called here: asking for the languages reads the files just written.
TEST_F(TranslationsTest, TermsTranslateInTheCurrentLanguage) {
    WriteThreeLanguages();
    ASSERT_EQ(Translations::Languages().size(), 3u);
    const Language& french = Translations::Languages()[1];
    EXPECT_EQ(french.name, "FRENCH");
    EXPECT_EQ(french.displayName, "FRENCH");  // none given
    EXPECT_EQ(french.file, "i18n/fr.po");
    EXPECT_TRUE(french.disabled);
    EXPECT_EQ(Translations::Languages()[2].displayName, "Deutsch");

    EXPECT_EQ(Translations::CurrentLanguage(), "ENGLISH");
    EXPECT_EQ(Translations::Get("Warning"), "Warning");
    EXPECT_EQ(Translations::Get("YouRewarded0Cash"), "You were rewarded {[0]}!");
    EXPECT_EQ(Translations::Get("Car"), "Car");
    EXPECT_EQ(log.Count(LogType::Warning), 0);

    Translations::SetCurrentLanguage("GERMAN");
    // The count is 1 and not 2, so picking ENGLISH during the first load was not told as a change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Translations::CurrentLanguage(), "GERMAN");
    EXPECT_EQ(Translations::Get("Warning"), "Warnung");
    Translations::SetCurrentLanguage("GERMAN");
    EXPECT_EQ(changes, 1) << "the same language again is no change";
}

TEST_F(TranslationsTest, AnUntranslatedTermShowsItselfWithOneWarningPerLanguage) {
    WriteThreeLanguages();
    // Missing, fuzzy, for one context only, obsolete: none is a translation of the plain term.
    for (const char* term : {"Nowhere", "Unsure", "Garage", "Gone"}) {
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Translations::Get(term), term);
        EXPECT_EQ(Translations::Find(term), nullptr);
    }
    // Twelve calls of Get and four of Find leave four warnings, one a term.
    EXPECT_EQ(log.Count(LogType::Warning), 4);
    EXPECT_TRUE(
        log.Has(LogType::Warning, "Localization: no translation of \"Nowhere\" in ENGLISH"));
    EXPECT_EQ(Translations::Get(""), "");
    EXPECT_EQ(log.Count(LogType::Warning), 4) << "an empty term is no term";

    log.Clear();
    // The record of warned terms goes by language: "Nowhere" was already reported in ENGLISH and
    // is reported again in GERMAN. With the empty entry asked for twice, that makes two warnings.
    Translations::SetCurrentLanguage("GERMAN");
    EXPECT_EQ(Translations::Get("YouRewarded0Cash"), "YouRewarded0Cash");  // empty in German
    EXPECT_EQ(Translations::Get("YouRewarded0Cash"), "YouRewarded0Cash");
    EXPECT_EQ(Translations::Get("Nowhere"), "Nowhere");
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "Localization: no translation of \"YouRewarded0Cash\" in GERMAN"));
}

// An unlisted name and a listed but disabled one are refused with different errors, and neither
// reaches the change listeners.
TEST_F(TranslationsTest, AnUnknownOrDisabledLanguageChangesNothing) {
    WriteThreeLanguages();
    Translations::SetCurrentLanguage("KLINGON");
    Translations::SetCurrentLanguage("FRENCH");
    EXPECT_EQ(Translations::CurrentLanguage(), "ENGLISH");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Localization: no language is named \"KLINGON\"; the "
                        "current language stays ENGLISH"));
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Localization: the language FRENCH is disabled; the "
                        "current language stays ENGLISH"));
}

TEST_F(TranslationsTest, ReloadingKeepsTheCurrentLanguageItStillLists) {
    WriteThreeLanguages();
    Translations::SetCurrentLanguage("GERMAN");
    // The files are unchanged, so GERMAN must survive instead of falling back to ENGLISH.
    Translations::Load();
    EXPECT_EQ(Translations::CurrentLanguage(), "GERMAN");
    // GERMAN is gone and the disabled FRENCH now stands first, so a fallback that merely took the
    // first entry would fail.
    Write("i18n/languages.json", R"({"languages": [
        {"name": "FRENCH", "file": "fr.po", "disabled": true},
        {"name": "ENGLISH", "file": "en.po"}]})");
    Translations::Load();
    EXPECT_EQ(Translations::CurrentLanguage(), "ENGLISH") << "the first enabled language";
}

// The content folder stays empty: a missing list is a plain log line, with no current language and
// terms shown as they are.
TEST_F(TranslationsTest, ContentWithoutTranslationsShowsTheTerms) {
    EXPECT_EQ(Translations::Get("Warning"), "Warning");
    EXPECT_EQ(Translations::CurrentLanguage(), "");
    EXPECT_TRUE(Translations::Languages().empty());
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "Localization: the content has no "
                             "i18n/languages.json"));
}

TEST_F(TranslationsTest, ABrokenFileIsALoadErrorNamingItsFileAndLine) {
    struct Case {
        const char* name;
        std::string list;   // empty for the good one
        std::string po;     // the text of i18n/en.po
        std::string where;  // "file:line:" of the error
        std::string what;
    };
    const std::string goodList = R"({"languages": [{"name": "ENGLISH", "file": "en.po"}]})";
    const std::string goodPo = std::string(kHeader) + "\nmsgid \"A\"\nmsgstr \"a\"\n";
    const Case cases[] = {
        {"unclosed quote", goodList,
         std::string(kHeader) + "\nmsgid \"A\"\nmsgstr \"a\n\nmsgid \"B\"\nmsgstr \"b\"\n",
         "i18n/en.po:7:", "end-of-line within string"},
        {"too many plural forms", goodList,
         std::string(kHeader) + "\nmsgid \"A\"\nmsgstr \"a\"\n\nmsgid \"Car\"\nmsgid_plural "
                                "\"Cars\"\nmsgstr[0] \"Car\"\nmsgstr[1] \"Cars\"\nmsgstr[2] "
                                "\"Carses\"\n",
         "i18n/en.po:9:", "but some messages have 3 plural forms"},
        {"broken plural expression", goodList,
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Plural-Forms: "
         "nplurals=2; plural=(n !=;\\n\"\n",
         "i18n/en.po:4:", "invalid plural expression"},
        {"defined twice", goodList, goodPo + "\nmsgid \"A\"\nmsgstr \"again\"\n",
         "i18n/en.po:9:", "duplicate message definition"},
        {"not UTF-8", goodList,
         "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
         "i18n/en.po:3:", "translations are written in UTF-8"},
        {"no such file", R"({"languages": [{"name": "ENGLISH", "file": "none.po"}]})", goodPo,
         "i18n/none.po:", "no translation file"},
        {"outside the folder", R"({"languages": [
            {"name": "ENGLISH", "file": "../secret.po"}]})",
         goodPo, "i18n/languages.json:2:", "must lie inside the list's folder"},
        {"named twice", R"({"languages": [{"name": "ENGLISH", "file": "en.po"},
            {"name": "ENGLISH", "file": "en.po"}]})",
         goodPo, "i18n/languages.json:2:", "two languages are named ENGLISH"},
        {"unknown field", R"({"languages": [{"name": "ENGLISH", "file": "en.po",
            "default": true}]})",
         goodPo, "i18n/languages.json:2:", "unknown field \"default\""},
        {"no list", R"({"langs": []})", goodPo, "i18n/languages.json:1:", "a list of languages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without the translations of the case before, so the final check rests
        // on this round's good load.
        Translations::Reset();
        // A good load first: a failed one leaves it as it was.
        Write("i18n/languages.json", goodList);
        Write("i18n/en.po", goodPo);
        Translations::Load();
        Write("i18n/languages.json", c.list);
        Write("i18n/en.po", c.po);
        try {
            Translations::Load();
            // Not fatal, so the remaining cases still run when one loads by mistake.
            ADD_FAILURE() << "loaded";
        } catch (const Engine::SceneError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the message begins with the file and line.
            EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
            EXPECT_NE(what.find(c.what), std::string::npos) << what;
        }
        // The good load's translation is still served after the failed one.
        EXPECT_EQ(Translations::Get("A"), "a");
    }
}

// Here the load is started by Get, which logs the error and returns the term instead of throwing.
// The second Get must not report the file again, hence one error for two calls.
TEST_F(TranslationsTest, BrokenContentFoundOnFirstUseIsOneErrorLine) {
    Write("i18n/languages.json", R"({"languages": [{"name": "ENGLISH", "file": "en.po"}]})");
    Write("i18n/en.po", std::string(kHeader) + "\nmsgid \"A\"\nmsgstr \"a\n");
    EXPECT_EQ(Translations::Get("A"), "A");
    EXPECT_EQ(Translations::Get("A"), "A");
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Localization: i18n/en.po:7: "));
}

// Every term the game looks up, in the content's own files.
TEST_F(TranslationsTest, TheContentTranslatesEveryTermOfTheGame) {
    // Replaces the temporary folder with the source tree's content; the next fixture sets its own
    // root again.
    Engine::Content::SetRoot(std::filesystem::path(TARNWICK_SOURCE_DIR) / "content");
    Translations::Load();
    ASSERT_GE(Translations::Languages().size(), 2u);
    EXPECT_EQ(Translations::CurrentLanguage(), "ENGLISH");
    const char* const terms[] = {"Warning",
                                 "AllDataWillBeDeleted",
                                 "YouDidntFastenSeatbelt",
                                 "WaitHere",
                                 "ParkHerePerfectly",
                                 "YouDontHaveEnoughCash",
                                 "YouCanAddMoneyFromStore",
                                 "YouRewarded0Cash",
                                 "YouDontHaveEnoughGold",
                                 "YouCanAddGoldFromStore",
                                 "YouRewarded0Gold",
                                 "0Class",
                                 "YouMayLosePerformace",
                                 "Waiting"};
    // Find is used because Get would return the term itself for a missing entry and hide the gap.
    // These lookups are in ENGLISH only.
    for (const char* term : terms) EXPECT_NE(Translations::Find(term), nullptr) << term;
    EXPECT_EQ(Translations::Get("YouRewarded0Cash"), "You were rewarded {[0]}!");
    // Selecting a disabled language would log an error, so the error count below also requires
    // that every listed language be enabled.
    for (const Language& l : Translations::Languages()) {
        Translations::SetCurrentLanguage(l.name);
        EXPECT_NE(Translations::Find("Warning"), nullptr) << l.name;
    }
    // The loop leaves the last listed language current, so this line needs German to stay last in
    // the content's list.
    EXPECT_EQ(Translations::Get("Warning"), "Warnung");
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Localization
