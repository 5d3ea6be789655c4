/*
 * Follows MnQuality from device readings to a quality level. Waking scores the device, picks the
 * last level whose threshold the score reaches, and applies it through QualitySettings unless a
 * stored or start-up choice overrides it. A manual choice is kept in PlayerPrefs under xQuality,
 * and one above the automatic level first goes through the MnPopup window. Device readings,
 * settings and preferences are static, so the fixture sets them before a test wakes the component.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "engine/render/QualitySettings.h"
#include "services/MnPopup.h"
#include "services/MnQuality.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {
using Engine::LogType;
using Engine::QualitySettings;

class MnQualityTest : public Engine::Testing::WorldTest {
protected:
    MnQualityTest() {
        // The folder must be set before the reload, so that preferences come from this test's own
        // empty folder.
        Engine::Storage::SetDataDir(data.path());
        Engine::PlayerPrefs::Reload();
        // The default of 2 differs from the automatic level 1, so a test can tell whether waking
        // changed the level.
        WriteContent("quality.json", R"({"levels": ["L0", "L1", "L2", "L3"], "default": 2})");
        QualitySettings::LoadSettings();
        // 4 processors, 2048 MB, 512 MB and level 30 score 1, 1, 0.5, 1: final 0.875.
        Device(4, 2048, 512, 30, 1600, 900);
        MnQuality::onRefresh.Add(this, [this] { ++refreshes; });
        Engine::GameObject& p = Engine::GameObject::Create("Popup");
        popup = &p.AddComponent<MnPopup>();
        Engine::GameObject& window = Engine::GameObject::Create("Window");
        // The window starts hidden, so finding it active later means that the warning was opened.
        window.SetActive(false);
        popup->refWindow = &window;
    }
    // onRefresh is static and outlives the fixture, so a callback left in it would use a destroyed
    // object.
    ~MnQualityTest() override { MnQuality::onRefresh.Remove(this); }
    static void Device(int cpus, int memory, int graphics, int shader, int w, int h) {
        Engine::DeviceInfo info;
        info.processorCount = cpus;
        info.systemMemorySize = memory;
        info.graphicsMemorySize = graphics;
        info.graphicsShaderLevel = shader;
        info.screenWidth = w;
        info.screenHeight = h;
        Engine::Device::Override(info);
    }
    MnQuality& Wake(std::vector<float> thresholds = {0, 0.6f, 0.9f, 1.1f}) {
        Engine::GameObject& g = Engine::GameObject::Create("Quality");
        // While the object is inactive the component does not wake, which leaves time to fill in
        // the thresholds it will compare with.
        g.SetActive(false);
        auto& q = g.AddComponent<MnQuality>();
        q.infoQuality = Array<InfoQuality>::New(thresholds.size());
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            q.infoQuality[static_cast<int>(i)].name = "L" + std::to_string(i);
            q.infoQuality[static_cast<int>(i)].scoreQuality.scoreDefault = thresholds[i];
        }
        // Waking happens inside this call, so the caller gets a component that has already chosen
        // its level.
        g.SetActive(true);
        return q;
    }
    Engine::Testing::TempDir data;
    MnPopup* popup = nullptr;
    int refreshes = 0;
};

TEST_F(MnQualityTest, TheDeviceScoreChoosesTheLastLevelItReaches) {
    MnQuality& q = Wake();
    EXPECT_FLOAT_EQ(q.scoreSystem.final, 0.875f);
    // 0.875 reaches the thresholds 0 and 0.6 but not 0.9, which gives index 1.
    EXPECT_EQ(q.valueAuto, 1);
    EXPECT_EQ(q.valueCurrent, 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xQuality"));
    EXPECT_EQ(Engine::Device::SleepTimeout(), Engine::Device::NeverSleep);
    // The hardware score matches the mean of the four parts, 3.5 / 4 = 0.875; with the screen's 1
    // added it is 4.5 / 5 = 0.9, the system score.
    for (const char* line : {"SystemInfo.processorCount: 4", "SystemInfo.graphicsMemorySize: 512",
                             "Screen.width: 1600", "scoreSystem.graphicsMemorySize: 0.5",
                             "scoreSystem.screen: 1", "scoreSystem.hardware: 0.875",
                             "scoreSystem.system: 0.9", "valueAuto: 1", "OnChange: 1"}) {
        EXPECT_TRUE(log.Has(LogType::Log, line)) << line;
    }
}

TEST_F(MnQualityTest, ScoresClampAndTheScreenTakesNoPartInTheChoice) {
    Device(8, 4096, 2048, 50, 3200, 1800);
    // The score of 1.25 reaches all three thresholds. Index 2 is chosen although index 1 has the
    // higher threshold, so position decides.
    MnQuality& q = Wake({0, 0.9f, 0.6f});  // not rising: the last reached wins
    EXPECT_FLOAT_EQ(q.scoreSystem.processorCount, 1.25f);
    EXPECT_FLOAT_EQ(q.scoreSystem.final, 1.25f);
    // Four times the pixels of 1600 by 900 give a quarter of the score: a larger screen counts as
    // a heavier load.
    EXPECT_FLOAT_EQ(q.scoreSystem.screen, 0.25f);
    EXPECT_EQ(q.valueAuto, 2);
}

TEST_F(MnQualityTest, AMeasurementOfZeroScoresZeroAndNoLevelLeavesMinusOne) {
    Device(0, 0, 0, 0, 0, 0);
    // The single threshold lies above zero, so no level is reached.
    MnQuality& q = Wake({0.5f});
    EXPECT_EQ(q.scoreSystem.final, 0.0f);
    EXPECT_EQ(q.scoreSystem.screen, 0.0f);
    EXPECT_EQ(q.valueAuto, -1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "there is no quality level -1"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);  // unchanged
}

// What the start-up decided: drawn in software, the automatic level stops at the software level;
// a level asked for by name stands, and nothing is stored.
TEST_F(MnQualityTest, TheStartUpsChoicesBoundTheAutomaticLevel) {
    // The score alone would give level 1; the ceiling lowers valueAuto itself, not just the level
    // applied.
    QualitySettings::SetAutomaticCeiling(0);
    MnQuality& capped = Wake();
    EXPECT_EQ(capped.valueAuto, 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    capped.gameObject().SetActive(false);
    world.Reset();

    QualitySettings::SetAutomaticCeiling(-1);
    QualitySettings::SetQualityLevel(3);
    // Marking level 3 as chosen keeps waking from replacing it with the automatic level, which is
    // still worked out as 1.
    QualitySettings::SetChosenAtStart(3);
    MnQuality& chosen = Wake();
    EXPECT_EQ(chosen.valueAuto, 1);
    EXPECT_EQ(chosen.valueCurrent, 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xQuality"));
}

TEST_F(MnQualityTest, ALowerChoiceIsStoredUntilItIsTheAutomaticOneAgain) {
    MnQuality& q = Wake();
    q.SetValue(0);
    EXPECT_EQ(q.valueCurrent, 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("xQuality", -1), 0);
    // L1 is the automatic level, so the key is removed and later starts follow the device again.
    q.SetValue("L1");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xQuality"));
    // An unknown name gives 1, which at this point is both the current and the automatic level.
    EXPECT_EQ(q.GetValue("nope"), 1);
}

TEST_F(MnQualityTest, AHigherChoiceWaitsForTheWarningToBeAccepted) {
    MnQuality& q = Wake();
    // Taken after waking, so refreshes raised during start-up do not affect the count.
    const int before = refreshes;
    q.SetValue(3);
    EXPECT_TRUE(popup->refWindow->activeSelf());
    // Until the window is answered, the request changes nothing.
    EXPECT_EQ(q.valueCurrent, 1);
    popup->OnDeclineWindow();
    EXPECT_EQ(q.valueCurrent, 1);
    EXPECT_EQ(refreshes, before + 1);  // the dropdown shows the level in force again
    q.SetValue(3);
    popup->OnAcceptWindow();
    EXPECT_EQ(q.valueCurrent, 3);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("xQuality", -1), 3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);

    // The next start applies the stored level without asking.
    world.Reset();
    // The settings are reset but the preferences are not, so level 3 can return only from the
    // stored key.
    QualitySettings::Reset();
    // The old popup went with the world, so the pointer is renewed; this popup is given no window.
    popup = &Engine::GameObject::Create("Popup").AddComponent<MnPopup>();
    MnQuality& again = Wake();
    EXPECT_EQ(again.valueCurrent, 3);
    EXPECT_FALSE(popup->refWindow);
}

}  // namespace
}  // namespace Quarn::Testing
