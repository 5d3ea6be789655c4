/*
 * Feeds InfoIdPlatform XML to MnIdPlatform and looks keys up in the table it builds. The table is
 * static, so lookups need no component, but they find entries only after one has woken or
 * Initalize has run. A key with an empty value gives an empty text, while an unknown key gives no
 * value at all.
 */
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "engine/scene/Resources.h"
#include "services/MnIdPlatform.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {
using Engine::LogType;

class MnIdPlatformTest : public Engine::Testing::WorldTest {
protected:
    // The resource has to be written first, because adding the component to an active object
    // already reads it.
    void Wake(const std::string& resource) {
        WriteContent("resources/InfoIdPlatform.xml", resource);
        Engine::GameObject::Create("Ids").AddComponent<MnIdPlatform>();
    }
};

TEST_F(MnIdPlatformTest, TheTableMapsKeysToTheAndroidValue) {
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("Leaderboard"), std::nullopt);  // before it wakes
    // The entries cover an iOS value that is ignored, an entry nested in a group, a key differing
    // only in case, and an empty Android element.
    Wake(R"(<All>
      <InfoIdPlatform><key>Leaderboard</key><idIOS>ios</idIOS><idAndroid>board</idAndroid></InfoIdPlatform>
      <Group><InfoIdPlatform a="1"><key>leaderboard</key><idAndroid>lower</idAndroid></InfoIdPlatform></Group>
      <InfoIdPlatform><key>Empty</key><idAndroid/></InfoIdPlatform>
    </All>)");
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("Leaderboard"), "board");
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("leaderboard"), "lower");
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("Empty"), "");
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("Missing"), std::nullopt);
    // The empty key is in no entry, yet it gives an empty text where "Missing" gives no value.
    EXPECT_EQ(MnIdPlatform::GetIdPlatform(""), "");
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(MnIdPlatformTest, ABadEntryEndsTheTableThereWithAnError) {
    Wake(R"(<All>
      <InfoIdPlatform><key>A</key><idAndroid>1</idAndroid></InfoIdPlatform>
      <InfoIdPlatform><key>A</key><idAndroid>2</idAndroid></InfoIdPlatform>
      <InfoIdPlatform><key>B</key><idAndroid>3</idAndroid></InfoIdPlatform>
    </All>)");
    // The first A stands. Reading stops at the second, so B is absent although its own entry is
    // fine.
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("A"), "1");
    EXPECT_EQ(MnIdPlatform::GetIdPlatform("B"), std::nullopt);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "MnIdPlatform: entry 2 of InfoIdPlatform repeats a key: it and the "
                        "entries after it are left out"));
}

TEST_F(MnIdPlatformTest, AMissingOrBrokenResourceIsAnErrorAndAnEmptyTable) {
    // A leftover entry shows that a failed load empties the table and does not keep the old one.
    MnIdPlatform::infoIdPlatform = {{"Old", "x"}};
    Engine::GameObject::Create("Ids").AddComponent<MnIdPlatform>();
    EXPECT_TRUE(MnIdPlatform::infoIdPlatform.empty());
    EXPECT_TRUE(
        log.Contains(LogType::Error, "the resource InfoIdPlatform is missing or unreadable"));
    log.Clear();
    world.Reset();
    // Neither the entry nor the root is closed. The parser warns with the line, then the component
    // reports the error.
    Wake("<All><InfoIdPlatform><key>A</key>");
    EXPECT_TRUE(MnIdPlatform::infoIdPlatform.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "InfoIdPlatform: malformed XML at line 1"));
    EXPECT_TRUE(log.Contains(LogType::Error, "the resource InfoIdPlatform is not well-formed"));
}

TEST(MnIdPlatformContent, TheGameTableReadsWholeAndNamesNoRemoteDocument) {
    Engine::Testing::LogCapture log;
    Engine::Resources::SetContentRoot(TARNWICK_SOURCE_DIR "/content");
    MnIdPlatform::Initalize();
    // A repeated key would have logged an error, so a silent log means the table was not cut
    // short.
    EXPECT_EQ(log.lines().size(), 0u);
    for (const char* key : {"MnSystemInfo", "MnShowcase", "Google-urlAnalytics"}) {
        // These keys must be present with an empty value; a missing key would fail this
        // comparison.
        EXPECT_EQ(MnIdPlatform::GetIdPlatform(key), "") << key;
    }
    for (const char* key : {"Google-idAnalytics", "OneSignal-idApp", "OneSignal-idSender",
                            "Leaderboard", "Vungle-idAd"}) {
        // The fallback makes a missing key fail just like an empty one.
        EXPECT_NE(MnIdPlatform::GetIdPlatform(key).value_or(""), "") << key;
    }
}

}  // namespace
}  // namespace Quarn::Testing
