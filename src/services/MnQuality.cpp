/*
 * Rates the device against reference figures when the manager wakes, turns the rating into a level
 * index and applies that index or a stored one. Later requests enter through SetValue, which
 * applies levels up to valueAuto directly and puts higher ones behind a popup. Both routes change
 * the level through OnChange, which updates the stored choice, tells the listeners and switches
 * the engine. valueAuto has to be settled first, because it decides both whether to warn and
 * whether a choice is stored.
 */
#include "services/MnQuality.h"

#include <algorithm>

#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "services/MnLocalize.h"
#include "services/MnPopup.h"
#include "services/MnSystemInfo.h"

namespace Quarn {

void SystemDefault::Bind(Engine::TypeBuilder<SystemDefault>& type) {
    type.Field("scoreMax", &SystemDefault::scoreMax)
        .Field("processorCount", &SystemDefault::processorCount)
        .Field("systemMemorySize", &SystemDefault::systemMemorySize)
        .Field("graphicsMemorySize", &SystemDefault::graphicsMemorySize)
        .Field("graphicsShaderLevel", &SystemDefault::graphicsShaderLevel)
        .Field("screen", &SystemDefault::screen);
}

// These are results: Score overwrites all of them at wake, whatever values were bound.
void ScoreSystem::Bind(Engine::TypeBuilder<ScoreSystem>& type) {
    type.Field("processorCount", &ScoreSystem::processorCount)
        .Field("systemMemorySize", &ScoreSystem::systemMemorySize)
        .Field("graphicsMemorySize", &ScoreSystem::graphicsMemorySize)
        .Field("graphicsShaderLevel", &ScoreSystem::graphicsShaderLevel)
        .Field("screen", &ScoreSystem::screen)
        .Field("hardware", &ScoreSystem::hardware)
        .Field("system", &ScoreSystem::system)
        .Field("final", &ScoreSystem::final);
}

// Only scoreDefault takes part in choosing a level here, since scorePlatform returns it.
void ScoreQuality::Bind(Engine::TypeBuilder<ScoreQuality>& type) {
    type.Field("scoreIOS", &ScoreQuality::scoreIOS)
        .Field("scoreDefault", &ScoreQuality::scoreDefault);
}

// An entry's position in infoQuality is its level number; the name serves only the lookup in
// GetValue.
void InfoQuality::Bind(Engine::TypeBuilder<InfoQuality>& type) {
    type.Field("name", &InfoQuality::name).Field("scoreQuality", &InfoQuality::scoreQuality);
}

void MnQuality::Register() {
    Singleton::Register();
    Engine::Device::SetSleepTimeout(Engine::Device::NeverSleep);
    // Read before OnChange, which does nothing when the requested level equals this one.
    valueCurrent = Engine::QualitySettings::GetQualityLevel();
    Score();
    // The last threshold reached wins, so the list should run from lowest to highest. With
    // thresholds 0, 0.5 and 0.9, a final score of 0.75 gives level 1. If none is reached,
    // valueAuto keeps its earlier value.
    for (int i = 0; i < infoQuality.Length(); ++i) {
        if (scoreSystem.final >= infoQuality[i].scoreQuality.scorePlatform()) valueAuto = i;
    }
    // Drawn in software, the automatic level goes no higher than the software level.
    const int ceiling = Engine::QualitySettings::automaticCeiling();
    // A negative ceiling means no limit. Only the automatic level is lowered; a stored choice may
    // still lie above it.
    if (ceiling >= 0 && valueAuto > ceiling) valueAuto = ceiling;
    if (isDebug) LogScores();
    // A level asked for at start-up stands for the run, neither replaced nor stored.
    if (Engine::QualitySettings::chosenAtStart() >= 0) return;
    // A stored level goes straight to OnChange, so the warning is not shown again at start.
    OnChange(Engine::PlayerPrefs::HasKey(key) ? Engine::PlayerPrefs::GetInt(key) : valueAuto);
}

// Each figure is divided by its reference and capped at scoreMax, so one strong part cannot hide
// weak ones. With the default references, 8 processors give 2, capped to 1.25; memory of 1536
// gives 0.75, graphics memory of 1024 gives 1, and shader level 45 gives 1.5, capped to 1.25. The
// hardware score is then 4.25 x 0.25 = 1.0625.
void MnQuality::Score() {
    using Engine::Device;
    const SystemDefault& d = systemDefault;
    ScoreSystem& s = scoreSystem;
    s.processorCount = static_cast<float>(Device::ProcessorCount()) / d.processorCount;
    s.systemMemorySize = static_cast<float>(Device::SystemMemorySize()) / d.systemMemorySize;
    s.graphicsMemorySize = static_cast<float>(Device::GraphicsMemorySize()) / d.graphicsMemorySize;
    s.graphicsShaderLevel =
        static_cast<float>(Device::GraphicsShaderLevel()) / d.graphicsShaderLevel;
    const int pixels = Device::ScreenWidth() * Device::ScreenHeight();
    // Inverted on purpose of the ratio: more pixels mean more work and a lower score. 1920 x 1080
    // against 1600 x 900 gives about 0.69.
    s.screen = d.screen.x * d.screen.y / static_cast<float>(pixels);
    // A figure the platform cannot give (0) scores 0; so does a reference of 0, rather than an
    // endless or undefined score.
    for (float* p : {&s.processorCount, &s.systemMemorySize, &s.graphicsMemorySize,
                     &s.graphicsShaderLevel, &s.screen}) {
        *p = std::isfinite(*p) ? std::clamp(*p, 0.0f, d.scoreMax) : 0.0f;
    }
    s.hardware =
        (s.processorCount + s.systemMemorySize + s.graphicsMemorySize + s.graphicsShaderLevel) *
        0.25f;
    s.system = (s.processorCount + s.systemMemorySize + s.graphicsMemorySize +
                s.graphicsShaderLevel + s.screen) /
               5;
    // The level is chosen from the hardware average alone; the screen score affects only system,
    // which is kept for display and logging.
    s.final = s.hardware;
}

// Logs the raw figures before the scores, so each ratio can be checked by hand. Register calls it
// after the ceiling is applied, so valueAuto is the level really used.
void MnQuality::LogScores() const {
    using Engine::Device;
    using Engine::Debug::Log;
    Log("SystemInfo.processorCount: " + std::to_string(Device::ProcessorCount()));
    Log("SystemInfo.systemMemorySize: " + std::to_string(Device::SystemMemorySize()));
    Log("SystemInfo.graphicsMemorySize: " + std::to_string(Device::GraphicsMemorySize()));
    Log("SystemInfo.graphicsShaderLevel: " + std::to_string(Device::GraphicsShaderLevel()));
    Log("Screen.width: " + std::to_string(Device::ScreenWidth()));
    Log("Screen.height: " + std::to_string(Device::ScreenHeight()));
    const ScoreSystem& s = scoreSystem;
    Log("scoreSystem.processorCount: " + FloatText(s.processorCount));
    Log("scoreSystem.systemMemorySize: " + FloatText(s.systemMemorySize));
    Log("scoreSystem.graphicsMemorySize: " + FloatText(s.graphicsMemorySize));
    Log("scoreSystem.graphicsShaderLevel: " + FloatText(s.graphicsShaderLevel));
    Log("scoreSystem.screen: " + FloatText(s.screen));
    Log("scoreSystem.hardware: " + FloatText(s.hardware));
    Log("scoreSystem.system: " + FloatText(s.system));
    Log("valueAuto: " + std::to_string(valueAuto));
}

// The first entry of that name wins. An unknown name gives the automatic level, so SetValue by
// name then falls back to it without a warning.
int MnQuality::GetValue(const std::string& value) const {
    for (int i = 0; i < infoQuality.Length(); ++i) {
        if (infoQuality[i].name == value) return i;
    }
    return valueAuto;
}

void MnQuality::SetValue(int value) {
    if (value == valueCurrent) return;
    if (value <= valueAuto) {
        OnChange(value);
        return;
    }
    // Nothing has changed on a decline; the refresh lets listeners return to valueCurrent. Both
    // callbacks are set before ShowWindow, which shows the accept button only if onAcceptWindow is
    // set.
    MnPopup::onDeclineWindow = [] { onRefresh.Raise(); };
    // By handle: the window may outlive this manager.
    MnPopup::onAcceptWindow = [self = Engine::Handle<MnQuality>(this), value] {
        if (self) self->OnChange(value);
    };
    MnPopup& popup = *MnPopup::ins;
    popup.ShowWindow();
    if (popup.textHeaderWindow) popup.textHeaderWindow->SetText(MnLocalize::Get("Warning"));
    if (popup.textInfoWindow)
        popup.textInfoWindow->SetText(MnLocalize::Get("YouMayLosePerformace"));
}

void MnQuality::OnChange(int value) {
    if (value == valueCurrent) return;
    Engine::Debug::Log("OnChange: " + std::to_string(value));
    // Set before the notification, so listeners read the new level. They run before the engine
    // itself switches.
    valueCurrent = value;
    if (valueAuto == valueCurrent) {
        // Without a stored key, the next start follows whatever level is automatic then. With
        // valueAuto 2, choosing 1 stores 1, and going back to 2 removes it.
        Engine::PlayerPrefs::DeleteKey(key);
    } else {
        Engine::PlayerPrefs::SetInt(key, valueCurrent);
    }
    onRefresh.Raise();
    Engine::QualitySettings::SetQualityLevel(value, applyExpensive);
}

void MnQuality::Bind(Engine::TypeBuilder<MnQuality>& type) {
    type.Field("systemDefault", &MnQuality::systemDefault)
        .Field("scoreSystem", &MnQuality::scoreSystem)
        .Field("isDebug", &MnQuality::isDebug)
        .Field("valueAuto", &MnQuality::valueAuto)
        .Field("valueCurrent", &MnQuality::valueCurrent)
        .Field("applyExpensive", &MnQuality::applyExpensive)
        .Field("infoQuality", &MnQuality::infoQuality)
        .Method("SetValue", static_cast<void (MnQuality::*)(int)>(&MnQuality::SetValue))
        .Method("SetValueName",
                static_cast<void (MnQuality::*)(const std::string&)>(&MnQuality::SetValue));
}

namespace {
const Engine::Registered<MnQuality> registered("MnQuality");
}

}  // namespace Quarn
