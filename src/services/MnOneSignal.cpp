/*
 * Starts the push service once, with the app and sender ids from the platform id table, which must
 * be loaded first. A missing id is passed on as empty text.
 */
#include "services/MnOneSignal.h"

#include "services/MnIdPlatform.h"
#include "services/PushService.h"

namespace Quarn {

void MnOneSignal::Register() {
    Singleton::Register();
    // A duplicate manager must not initialise the service a second time.
    if (ins.Get() != this) return;
    PushService::StartInit(MnIdPlatform::GetIdPlatform("OneSignal-idApp").value_or(""),
                           MnIdPlatform::GetIdPlatform("OneSignal-idSender").value_or(""));
    // The handlers are empty, so receiving or opening a notification triggers nothing in the game.
    PushService::HandleNotificationReceived([](const std::string&) {});
    PushService::HandleNotificationOpened([](const std::string&) {});
    PushService::InFocusDisplaying(PushService::Display::Notification);
    PushService::EndInit();
    PushService::IdsAvailable([](const std::string& userId, const std::string&) {
        Engine::Debug::Log("Onesignal userID: " + userId);
    });
}

namespace {
const Engine::Registered<MnOneSignal> registered("MnOneSignal");
}

}  // namespace Quarn
