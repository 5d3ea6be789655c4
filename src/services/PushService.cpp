/*
 * Keeps a single push registration in memory and logs it. StartInit opens it from a blank state,
 * the setters fill it in and EndInit closes it; only then does IdsAvailable answer. All of them
 * share the one State behind S(), and StartInit replaces it whole, so handlers and the display
 * choice set before it are lost.
 */
#include "services/PushService.h"

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace Quarn {

namespace {
struct State {
    std::string appId;
    std::string senderId;
    PushService::NotificationHandler received;
    PushService::NotificationHandler opened;
    PushService::Display display = PushService::Display::InAppAlert;
    bool initialising = false;
    bool registered = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void PushService::StartInit(const std::string& appId, const std::string& senderId) {
    S() = State{};
    S().appId = appId;
    S().senderId = senderId;
    S().initialising = true;
}

void PushService::HandleNotificationReceived(NotificationHandler handler) {
    S().received = std::move(handler);
}

void PushService::HandleNotificationOpened(NotificationHandler handler) {
    S().opened = std::move(handler);
}

void PushService::InFocusDisplaying(Display display) {
    S().display = display;
}

// Does nothing unless StartInit has opened a registration, so a second EndInit neither registers
// nor logs again.
void PushService::EndInit() {
    if (!S().initialising) return;
    S().initialising = false;
    S().registered = true;
    Engine::Debug::Log("PushService: registered app " + S().appId + " (sender " + S().senderId +
                       "); no push server is connected");
}

// A call made before EndInit is dropped, not queued for later. After it, the handler runs before
// this returns: device id "abc" gives user id "abc" and token "local-abc".
void PushService::IdsAvailable(const IdsHandler& handler) {
    if (!S().registered || !handler) return;
    // The user id is the device's own; the token stands for the one a push server would issue.
    const std::string& device = Engine::Device::DeviceUniqueIdentifier();
    handler(device, "local-" + device);
}

bool PushService::Registered() {
    return S().registered;
}

// The reference points into the shared state, so a later StartInit or Reset changes the text
// behind it.
const std::string& PushService::AppId() {
    return S().appId;
}

PushService::Display PushService::FocusDisplay() {
    return S().display;
}

void PushService::Reset() {
    S() = State{};
}

}  // namespace Quarn
