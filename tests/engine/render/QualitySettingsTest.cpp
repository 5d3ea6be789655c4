/*
 * Pins how quality levels are read from the content's quality.json and how the selected level
 * decides the shadow, distance and multisampling values. QualitySettings is static state shared by
 * the whole process, so the fixture resets it before a test and the last test, which has no
 * fixture, resets it at its end. A test writes a file, calls LoadSettings and then reads the
 * outcome through the names, the indexes and current(). A load that throws leaves the earlier
 * levels in place.
 */
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "engine/render/QualitySettings.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

class QualitySettingsTest : public WorldTest {
protected:
    // Brings back the single built-in level "Default", which the tests expect before a load and
    // again after a refused one.
    QualitySettingsTest() { QualitySettings::Reset(); }
};

TEST_F(QualitySettingsTest, LevelsComeFromTheContentAndAnUnknownOneIsRefused) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Default"}));
    WriteContent("quality.json", R"({"levels": ["Low", "High"], "default": 1})");
    QualitySettings::LoadSettings();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    // "default" is an index into the list, counted from 0, so 1 picks "High".
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::softwareDefault(), 1);  // without its own, the default
    EXPECT_EQ(QualitySettings::Find("Low"), 0);
    // Names match by exact case, and -1 stands for no match.
    EXPECT_EQ(QualitySettings::Find("low"), -1);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // Two levels make 0 and 1 the valid indexes, so 2 changes nothing and leaves a warning with
    // the range.
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(log.Has(LogType::Warning, "QualitySettings: there is no quality level 2 (0..1)"));
}

TEST_F(QualitySettingsTest, ABadFileIsALoadErrorWithItsLine) {
    // Both defaults must be valid indexes: with one level in the list, 1 is already past the end,
    // and a level's name is not taken in place of its number.
    for (const char* text :
         {R"({"levels": []})", R"({"levels": ["A", 3]})", R"({"levels": ["A"], "default": 1})",
          R"({"levels": ["A"], "softwareDefault": -1})",
          R"({"levels": ["A"], "softwareDefault": "A"})"}) {
        SCOPED_TRACE(text);
        WriteContent("quality.json", text);
        EXPECT_THROW(QualitySettings::LoadSettings(), SceneError);
    }
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Default"}));
}

TEST_F(QualitySettingsTest, ALevelSetsTheDrawingAndWhatItLeavesOutKeepsTheDefaults) {
    WriteContent("quality.json", R"({"levels": ["Plain", {"name": "Rich", "shadowMapSize": 4096,
        "shadowDistance": 90, "drawDistance": 700, "antiAliasing": 8}]})");
    QualitySettings::LoadSettings();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Plain", "Rich"}));
    const QualityLevel plain = QualitySettings::current();
    EXPECT_EQ(plain.name, "Plain");
    // Compared with a default-constructed level and not a literal, so the check still holds when
    // that default changes.
    EXPECT_EQ(plain.shadowMapSize, QualityLevel{}.shadowMapSize);
    EXPECT_EQ(plain.drawDistance, 0);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    QualitySettings::SetQualityLevel(1);
    const QualityLevel& rich = QualitySettings::current();
    EXPECT_EQ(rich.shadowMapSize, 4096);
    EXPECT_EQ(rich.shadowDistance, 90);
    EXPECT_EQ(rich.drawDistance, 700);
    EXPECT_EQ(rich.antiAliasing, 8);
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    // The multisampling waits for a level set with the costly changes.
    QualitySettings::SetQualityLevel(0, false);
    // The level switches at once, but antiAliasing() stays at the 8 of "Rich", because false held
    // the costly part back.
    EXPECT_EQ(QualitySettings::current().name, "Plain");
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    // Level 0 is already current here, yet this call must still apply the waiting multisampling;
    // returning early on an equal index would leave it at 8.
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
}

TEST_F(QualitySettingsTest, ABadLevelValueIsALoadErrorNamingIt) {
    struct Case {
        const char* level;
        const char* named;
    };
    // Each level has one fault, paired with words its error must contain. Sizes 1000 and 128 are
    // refused where 4096 loads above, and an antiAliasing of 3 where 8 does.
    for (const Case c : {Case{R"({"shadowMapSize": 512})", "a quality level needs a name"},
                         Case{R"({"name": "A", "shadowMapSize": 1000})", "shadowMapSize"},
                         Case{R"({"name": "A", "shadowMapSize": 128})", "shadowMapSize"},
                         Case{R"({"name": "A", "shadowDistance": 0})", "shadowDistance"},
                         Case{R"({"name": "A", "drawDistance": -1})", "drawDistance"},
                         Case{R"({"name": "A", "antiAliasing": 3})", "antiAliasing"},
                         Case{R"({"name": "A", "shadows": 1})", "unknown quality member"}}) {
        SCOPED_TRACE(c.level);
        WriteContent("quality.json", std::string(R"({"levels": [)") + c.level + "]}");
        try {
            QualitySettings::LoadSettings();
            // Reached only when nothing was thrown; it records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("quality.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Default"}));
}

// Reads the content in the source tree, so a change to the levels there, their order or their
// defaults has to be matched here.
TEST(QualitySettingsContent, TheGameNamesItsLevels) {
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    QualitySettings::LoadSettings();
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    // The lowest levels draw no shadows and the highest the most.
    EXPECT_EQ(QualitySettings::current().name, "Good");
    EXPECT_EQ(
        QualitySettings::names()[static_cast<std::size_t>(QualitySettings::softwareDefault())],
        "Fast");
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::current().shadowMapSize, 0);
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::current().shadowMapSize, 4096);
    // Without this the six levels would stay loaded for whatever test runs next in the process.
    QualitySettings::Reset();
}

}  // namespace
}  // namespace Quarn::Engine::Testing
