#pragma once
// Quality auto-tuning: the device is scored against a reference device, the highest quality
// level whose threshold the score reaches is the automatic level, and either it or the level
// the player chose earlier is applied. A level above the automatic one is applied only once the
// player accepts a warning. The player's choice is stored ("xQuality") only while it differs
// from the automatic level.
#include <string>

#include "common/Array.h"
#include "core/Singleton.h"
#include "engine/containers/Notification.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

struct SystemDefault {
    float scoreMax = 1.25f;
    float processorCount = 4;
    float systemMemorySize = 2048;
    float graphicsMemorySize = 1024;
    float graphicsShaderLevel = 30;
    Engine::Vector2 screen{1600, 900};
    static void Bind(Engine::TypeBuilder<SystemDefault>& type);
};

struct ScoreSystem {
    float processorCount = 0;
    float systemMemorySize = 0;
    float graphicsMemorySize = 0;
    float graphicsShaderLevel = 0;
    float screen = 0;
    float hardware = 0;
    float system = 0;
    float final = 0;
    static void Bind(Engine::TypeBuilder<ScoreSystem>& type);
};

struct ScoreQuality {
    float scoreIOS = 0;
    float scoreDefault = 0;
    float scorePlatform() const { return scoreDefault; }
    static void Bind(Engine::TypeBuilder<ScoreQuality>& type);
};

struct InfoQuality {
    std::string name;
    ScoreQuality scoreQuality;
    static void Bind(Engine::TypeBuilder<InfoQuality>& type);
};

class MnQuality : public Singleton<MnQuality> {
public:
    SystemDefault systemDefault;
    ScoreSystem scoreSystem;
    bool isDebug = true;
    int valueAuto = -1;
    int valueCurrent = -1;
    bool applyExpensive = false;
    Array<InfoQuality> infoQuality;
    static inline Engine::Notification<> onRefresh;

    void SetValue(int value);
    void SetValue(const std::string& value) { SetValue(GetValue(value)); }
    int GetValue(const std::string& value) const;

    static void Bind(Engine::TypeBuilder<MnQuality>& type);

protected:
    void Register() override;

private:
    void Score();
    void LogScores() const;
    void OnChange(int value);
    std::string key = "xQuality";
};

}  // namespace Quarn
