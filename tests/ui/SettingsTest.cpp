// The settings' controls: the dropdowns of a stored byte (shown when enabled, stored at once,
// values outside their options neither shown nor stored), the quality dropdown that follows the
// quality manager, the language dropdown that keeps the game and itself in English, and the
// music and effect switches with their mixer messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "localization/Translations.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "services/MnQuality.h"
#include "support/CatalogueFixture.h"
#include "ui/DropdownLanguage.h"
#include "ui/DropdownQuality.h"
#include "ui/DropdownSetting.h"
#include "ui/ToggleSound.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::Dropdown;
using Engine::LogType;

class SettingsTest : public Testing::CatalogueTest {
protected:
    SettingsTest() {
        WriteParts({});
        WriteContent("quality.json", R"({"levels": ["L0", "L1", "L2", "L3"], "default": 1})");
        Engine::QualitySettings::LoadSettings();
        Engine::DeviceInfo device;  // scores 0.875 against the defaults
        device.processorCount = 4;
        device.systemMemorySize = 2048;
        device.graphicsMemorySize = 512;
        device.graphicsShaderLevel = 30;
        Engine::Device::Override(device);
        WriteContent("i18n/languages.json", R"({"languages": [
            {"name": "ENGLISH", "displayName": "English", "file": "en.po"},
            {"name": "KLINGON", "displayName": "Klingon", "file": "en.po", "disabled": true},
            {"name": "GERMAN", "displayName": "Deutsch", "file": "en.po"}]})");
        WriteContent("i18n/en.po",
                     "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");
        Localization::Translations::Load();
        for (const char* key : {"refMasterMusic", "refMasterEffect"})
            Messenger::Messenger::AddListener<float>(key, this, [this, key](float db) {
                heard.push_back(std::string(key) + " " + std::to_string(static_cast<int>(db)));
            });
    }
    ~SettingsTest() override {
        Messenger::Messenger::Cleanup();
        Localization::Translations::Reset();
        Engine::Device::ResetOverride();
        Engine::QualitySettings::Reset();
    }

    // The settings record's first-run values, and each control on an object of its own.
    void Start(const std::string& settings) {
        auto dropdown = [](const char* name, const char* type, int options) {
            std::string o;
            for (int i = 0; i < options; ++i)
                o += (i ? ", " : "") + std::string("{\"text\": \"") + std::to_string(i) + "\"}";
            return std::string("{\"name\": \"") + name +
                   "\", \"components\": [{\"type\": \"Dropdown\", \"options\": [" + o +
                   "], \"captionText\": \"" + name + "/Caption\"}, {\"type\": \"" + type +
                   "\"}], \"children\": [{\"name\": \"Caption\", \"components\": [{\"type\": "
                   "\"Text\"}]}]}";
        };
        LoadText(R"({"objects": [
          {"name": "Managers", "components": [
            {"type": "MnAsset", "dbPart": "catalogue/Parts.json"},
            {"type": "MnSave", "settings": )" +
                 settings + R"(},
            {"type": "MnQuality", "isDebug": false, "infoQuality": [
              {"name": "L0"}, {"name": "L1", "scoreQuality": {"scoreDefault": 0.6}},
              {"name": "L2", "scoreQuality": {"scoreDefault": 0.9}},
              {"name": "L3", "scoreQuality": {"scoreDefault": 1.1}}]}]},
          )" + dropdown("Control", "DropdownControl", 4) +
                 "," + dropdown("Layout", "DropdownLayout", 2) + "," +
                 dropdown("Camera", "DropdownCamera", 3) + "," +
                 dropdown("Quality", "DropdownQuality", 4) + "," +
                 dropdown("Language", "DropdownLanguage", 0) + R"(,
          {"name": "Music", "components": [{"type": "ToggleMusic", "checkmark": "Music/Check"}],
           "children": [{"name": "Check"}]},
          {"name": "Effects", "components": [{"type": "ToggleEffect", "checkmark": "Effects/Check"}],
           "children": [{"name": "Check"}]}]})");
        world.Frame();
    }
    Dropdown& Widget(const char* name) { return *world.Find(name)->GetComponent<Dropdown>(); }
    static Save::SvSettings& Settings() { return MnSave::ins->settings; }
    int Saves() const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.text == "Save: SvSettings";
        return n;
    }

    std::vector<std::string> heard;
};

// One behaviour over three stored bytes: the stored value shows when the dropdown is enabled,
// a choice is stored at once (the record saves only on a change), and a value the options do
// not hold is ignored both ways.
TEST_F(SettingsTest, TheSettingDropdownsShowAndStoreTheirByte) {
    Start(R"({"control": 2, "layout": 1, "camera": 2})");
    const struct {
        const char* name;
        std::uint8_t (Save::SvSettings::*stored)() const;
        int shown;
        int chosen;
    } cases[] = {{"Control", &Save::SvSettings::Control, 2, 0},
                 {"Layout", &Save::SvSettings::Layout, 1, 0},
                 {"Camera", &Save::SvSettings::Camera, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dropdown& d = Widget(c.name);
        EXPECT_EQ(d.value(), c.shown);
        EXPECT_EQ(world.Find((std::string(c.name) + "/Caption").c_str())
                      ->GetComponent<Engine::Text>()
                      ->text(),
                  std::to_string(c.shown));
        const int before = Saves();
        d.SetValue(c.shown);  // the option already shown
        EXPECT_EQ(Saves(), before);
        d.SetValue(c.chosen);
        EXPECT_EQ((Settings().*c.stored)(), c.chosen);
        EXPECT_EQ(Saves(), before + 1);

        // -1 (a byte's 255) and a place past the options are not stored.
        auto* setting = world.Find(c.name)->GetComponent<DropdownSetting>();
        setting->OnValueChanged(-1);
        setting->OnValueChanged(static_cast<int>(d.options().size()));
        EXPECT_EQ((Settings().*c.stored)(), c.chosen);
        EXPECT_EQ(Saves(), before + 1);
    }
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "DropdownControl: the choice -1 is not one of its options; not stored"));
}

// A stored byte the list does not hold (255, a -1 stored by an older build) is not shown: the
// dropdown keeps what it showed, and nothing is stored until the player chooses.
TEST_F(SettingsTest, AStoredValueOutsideTheOptionsIsNotShown) {
    Start(R"({"control": 255})");
    Dropdown& d = Widget("Control");
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(Settings().Control(), 255);
    EXPECT_TRUE(log.Has(LogType::Warning,
                        "DropdownControl: the stored value 255 is not one of its 4 options; not "
                        "shown"));
}

// The quality dropdown shows the manager's level and follows its changes; a choice up to the
// automatic level applies at once.
TEST_F(SettingsTest, TheQualityDropdownFollowsTheQualityManager) {
    Start("{}");
    Dropdown& d = Widget("Quality");
    EXPECT_EQ(MnQuality::ins->valueAuto, 1);
    EXPECT_EQ(d.value(), 1);
    d.SetValue(0);
    EXPECT_EQ(MnQuality::ins->valueCurrent, 0);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    MnQuality::ins->SetValue(1);  // changed elsewhere
    EXPECT_EQ(d.value(), 1);
    world.Find("Quality")->GetComponent<DropdownQuality>()->OnValueChanged(7);
    EXPECT_EQ(MnQuality::ins->valueCurrent, 1);
}

// The offered languages, by name; whatever the player picks, the game and the dropdown stay in
// English.
TEST_F(SettingsTest, TheLanguageDropdownStaysInEnglish) {
    Start("{}");
    Dropdown& d = Widget("Language");
    ASSERT_EQ(d.options().size(), 2u) << "the disabled language is left out";
    EXPECT_EQ(d.options()[1].text, "GERMAN");
    EXPECT_EQ(d.value(), 0);
    d.SetValue(1);
    EXPECT_EQ(Localization::Translations::CurrentLanguage(), "ENGLISH");
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(world.Find("Language/Caption")->GetComponent<Engine::Text>()->text(), "ENGLISH");
    EXPECT_TRUE(log.Has(LogType::Log,
                        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"));
}

// Only exactly 1 is on: music stored as 0.5 shows off and silences its group, and a click turns
// it on. Each switch speaks for its own group.
TEST_F(SettingsTest, TheSoundSwitchesShowTheirLevelAndTellTheMixer) {
    Start(R"({"music": 0.5, "effect": 1})");
    EXPECT_FALSE(world.Find("Music/Check")->activeSelf());
    EXPECT_TRUE(world.Find("Effects/Check")->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"refMasterMusic -80", "refMasterEffect 0"}));
    heard.clear();
    world.Find("Music")->GetComponent<ToggleMusic>()->OnClick();
    EXPECT_EQ(Settings().Music(), 1);
    EXPECT_TRUE(world.Find("Music/Check")->activeSelf());
    world.Find("Effects")->GetComponent<ToggleEffect>()->OnClick();
    EXPECT_EQ(Settings().Effect(), 0);
    EXPECT_FALSE(world.Find("Effects/Check")->activeSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"refMasterMusic 0", "refMasterEffect -80"}));
}

}  // namespace
}  // namespace Quarn::Tarnwick
