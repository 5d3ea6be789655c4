#pragma once
// Application information and the focus and pause notifications. The window raises them; in
// headless runs and tests InjectFocus / InjectPause do. Each injection records the state and
// raises the notification, even when the state is unchanged (as a window event would).
#include <string>

#include "engine/containers/Notification.h"

namespace Quarn::Engine {

class Application {
public:
    static std::string Identifier();   // "com.quarn.tarnwick"
    static std::string Version();      // the build's version, e.g. "0.1.0"
    static std::string ProductName();  // "Tarnwick"
    static std::string CompanyName();  // "Quarn"
    static std::string Platform();     // "Linux"
    static std::string PersistentDataPath();

    static Notification<bool> onFocusChanged;
    static Notification<bool> onPauseChanged;

    static void InjectFocus(bool focused);
    static void InjectPause(bool paused);
    static bool IsFocused();  // true until told otherwise
    static bool IsPaused();
};

}  // namespace Quarn::Engine
