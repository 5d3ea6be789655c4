#pragma once
// Device identity and the test-device answer: the device is a test device when the scene says
// so or when its identifier is in the remote list of test devices (XML: "Info" elements, each
// with an "idDevice" child). To have the answer before the scene starts, the wake may block the
// main thread in steps of `stepSleep` milliseconds, up to just past `maxSleep`, while the list
// downloads.
#include <memory>
#include <optional>
#include <string>

#include "core/OnEventBase.h"
#include "core/Singleton.h"
#include "core/xEvent.h"
#include "engine/containers/Notification.h"
#include "engine/net/Download.h"
#include "engine/reflect/Reflection.h"
#include "engine/world/Routine.h"

namespace Quarn {

class MnSystemInfo : public Singleton<MnSystemInfo> {
public:
    std::string key = "MnSystemInfo";
    bool isTestDevice = false;
    std::string idDevice;
    int maxSleep = 2000;
    int stepSleep = 200;
    static inline Engine::Notification<bool> onTestDevice;

    static void Bind(Engine::TypeBuilder<MnSystemInfo>& type);

protected:
    void Register() override;

private:
    Engine::Routine Check();
    // Whether the list names this device; nothing when the list cannot be read to the end.
    std::optional<bool> Listed(std::string_view list) const;
    void Announce();

    std::string keyValue;
};

// Formats a float as its shortest text ("600", "0.5").
std::string FloatText(float value);

namespace Tool::EventEngine {

class OnTestDevice : public OnEventBase {
public:
    xEvent::EventBool onCondition;
    EventHook onTrue;
    EventHook onFalse;
    static void Bind(Engine::TypeBuilder<OnTestDevice>& type);

protected:
    void Register(bool value) override;

private:
    void Relay(bool value);
};

}  // namespace Tool::EventEngine

}  // namespace Quarn
