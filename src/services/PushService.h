#pragma once
// The push notification service's stand-in: no push server is reachable here, so it takes the
// registration, logs it and hands out the device's ids. The push token it hands out is the
// device's and is never logged.
#include <functional>
#include <string>

namespace Quarn {

class PushService {
public:
    using NotificationHandler = std::function<void(const std::string& message)>;
    using IdsHandler = std::function<void(const std::string& userId, const std::string& token)>;
    enum class Display { None, InAppAlert, Notification };

    // Begins a registration; the steps below configure it until EndInit.
    static void StartInit(const std::string& appId, const std::string& senderId);
    static void HandleNotificationReceived(NotificationHandler handler);
    static void HandleNotificationOpened(NotificationHandler handler);
    static void InFocusDisplaying(Display display);
    static void EndInit();
    // Hands the ids to the handler once the registration has ended.
    static void IdsAvailable(const IdsHandler& handler);

    static bool Registered();
    static const std::string& AppId();
    static Display FocusDisplay();
    static void Reset();
};

}  // namespace Quarn
