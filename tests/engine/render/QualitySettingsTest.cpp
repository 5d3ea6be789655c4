#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

class QualitySettingsTest : public WorldTest {
protected:
    QualitySettingsTest() { QualitySettings::Reset(); }
};

TEST_F(QualitySettingsTest, LevelsComeFromTheContentAndAnUnknownOneIsRefused) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Default"}));
    WriteContent("quality.json", R"({"levels": ["Low", "High"], "default": 1})");
    QualitySettings::LoadSettings();
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::SetQualityLevel(2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(log.Has(LogType::Warning, "QualitySettings: there is no quality level 2 (0..1)"));
}

TEST_F(QualitySettingsTest, ABadFileIsALoadErrorWithItsLine) {
    for (const char* text :
         {R"({"levels": []})", R"({"levels": ["A", 3]})", R"({"levels": ["A"], "default": 1})"}) {
        SCOPED_TRACE(text);
        WriteContent("quality.json", text);
        EXPECT_THROW(QualitySettings::LoadSettings(), SceneError);
    }
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Default"}));
}

TEST(QualitySettingsContent, TheGameNamesItsLevels) {
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    QualitySettings::LoadSettings();
    EXPECT_EQ(QualitySettings::names().size(), 6u);
}

}  // namespace
}  // namespace Quarn::Engine::Testing
