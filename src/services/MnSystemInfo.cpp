/*
 * Finds out whether this is a test device and tells listeners. Register reads the identifier and
 * the list address first, since Listed and Check use them; a device marked in the scene is
 * announced without a download. Otherwise Check downloads the list, Listed searches it, and
 * Announce raises onTestDevice, which OnTestDevice splits into its true and false events.
 */
#include "services/MnSystemInfo.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/platform/Device.h"
#include "engine/scene/Xml.h"
#include "services/MnIdPlatform.h"

namespace Quarn {

// to_chars writes no terminating zero, so the string is built up to r.ptr. 32 characters hold the
// shortest text of any float, so the call cannot run out of room.
std::string FloatText(float value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

void MnSystemInfo::Register() {
    Singleton::Register();
    idDevice = Engine::Device::DeviceUniqueIdentifier();
    Engine::Debug::Log("idDevice: " + idDevice);
    keyValue = MnIdPlatform::GetIdPlatform(key).value_or("");
    if (isTestDevice) {
        Announce();
        return;
    }
    StartRoutine(Check());
}

std::optional<bool> MnSystemInfo::Listed(std::string_view list) const {
    const auto doc = Engine::XmlDocument::Parse(list, "the test-device list");
    if (!doc) return std::nullopt;
    for (const Engine::XmlElement& info : doc->ElementsByTagName("Info")) {
        const Engine::XmlElement id = info.FirstChild("idDevice");
        if (!id) {
            Engine::Debug::LogWarning("MnSystemInfo: an Info without idDevice ends the list");
            return std::nullopt;
        }
        // The search stops at the first match, so a broken Info after it does not matter; one
        // before it ends the search with no answer.
        if (id.Text() == idDevice) return true;
    }
    return false;
}

Engine::Routine MnSystemInfo::Check() {
    if (keyValue.empty()) {
        Engine::Debug::Log("MnSystemInfo: the id table names no test-device list");
        Announce();
        co_return;
    }
    auto list = Engine::Download::Get(keyValue);
    if (maxSleep >= 1) {
        // The whole game stands still here; a step ends early when the list arrives. A step
        // below 1 ms would never add up to the limit.
        const int step = std::max(stepSleep, 1);
        int total = 0;
        // With the defaults, total runs 0, 200 and so on up to 2000, so there are at most 11 waits
        // and total ends at 2200. A step that ends early counts in full: a list that arrives after
        // 50 ms logs 200.
        while (!list->isDone() && total <= maxSleep) {
            list->WaitFor(std::chrono::milliseconds(step));
            total += step;
        }
        Engine::Debug::Log("sleepTime: " + FloatText(static_cast<float>(total)));
    }
    // A list that is still on its way is waited for without blocking.
    co_await Engine::WaitForDownload(list);
    if (list->error().empty()) {
        const std::optional<bool> listed = Listed(list->text());
        // An unreadable list ends the check without an announcement, whereas after a failed
        // download isTestDevice is announced as it stands.
        if (!listed) co_return;
        if (*listed) isTestDevice = true;
    } else {
        Engine::Debug::LogError(list->error());
    }
    Announce();
    list.reset();
    co_await Engine::NextFrame{};
}

void MnSystemInfo::Announce() {
    Engine::Debug::Log(std::string("OnTestDevice: ") + (isTestDevice ? "True" : "False"));
    onTestDevice.Raise(isTestDevice);
}

void MnSystemInfo::Bind(Engine::TypeBuilder<MnSystemInfo>& type) {
    type.Field("key", &MnSystemInfo::key)
        .Field("isTestDevice", &MnSystemInfo::isTestDevice)
        .Field("idDevice", &MnSystemInfo::idDevice)
        .Field("maxSleep", &MnSystemInfo::maxSleep)
        .Field("stepSleep", &MnSystemInfo::stepSleep);
}

namespace Tool::EventEngine {

void OnTestDevice::Relay(bool value) {
    onCondition.Raise(value);
    (value ? onTrue : onFalse).Raise();
}

void OnTestDevice::Register(bool value) {
    Follow(MnSystemInfo::onTestDevice, value, [this](bool test) { Relay(test); });
    // Sends the value held at this moment, which may still be false while the check is running; a
    // later announcement comes through onTestDevice.
    if (value) Relay(MnSystemInfo::ins->isTestDevice);
}

void OnTestDevice::Bind(Engine::TypeBuilder<OnTestDevice>& type) {
    type.Base<OnEventBase>()
        .Field("onCondition", &OnTestDevice::onCondition)
        .Field("onTrue", &OnTestDevice::onTrue)
        .Field("onFalse", &OnTestDevice::onFalse);
}

}  // namespace Tool::EventEngine

namespace {
const Engine::Registered<MnSystemInfo> registered("MnSystemInfo");
const Engine::Registered<Tool::EventEngine::OnTestDevice> relay("OnTestDevice");
}  // namespace

}  // namespace Quarn
