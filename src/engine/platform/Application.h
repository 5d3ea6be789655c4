#pragma once
// Application information and the focus and pause notifications. The window raises them; in
// headless runs and tests InjectFocus / InjectPause do. Each injection records the state and
// raises the notification, even when the state is unchanged (as a window event would).
//
// The engine knows no game: the executable hands it the application's identity at start-up,
// before anything reads the data folder or the device id.
#include <string>
#include <string_view>

#include "engine/containers/Notification.h"

namespace Quarn::Engine {

struct AppIdentity {
    std::string identifier;   // reverse-domain name, e.g. "org.example.game"; keys the device id
    std::string version;      // e.g. "0.1.0"
    std::string productName;  // shown to people
    std::string companyName;
    std::string dataFolderName;   // the folder under the XDG data and config folders
    std::string dataDirVariable;  // the environment variable that moves the data folder
};

class Application {
public:
    // Throws std::invalid_argument for an identity without an identifier, a data folder name
    // that is not a single plain folder name, or no data-folder variable. Setting it forgets
    // the data folder resolved so far (Storage::ResetToDefaults).
    static void SetIdentity(AppIdentity identity);
    // Throws std::logic_error when no identity was set.
    static const AppIdentity& Identity();

    static std::string Identifier();
    static std::string Version();
    static std::string ProductName();
    static std::string CompanyName();
    static std::string Platform();  // "Linux"
    static std::string PersistentDataPath();

    static Notification<bool> onFocusChanged;
    static Notification<bool> onPauseChanged;

    // Asks the main loop to end after the frame that is running (the preference store is
    // flushed and the run ends with status 0).
    static void Quit();
    static bool QuitRequested();

    // Opens a link with the desktop's opener, which is handed the link as its one argument (no
    // shell). Only http, https, mailto and market links of at most 2,048 characters, written
    // with the characters a link may hold (no blanks, no control characters), are opened, but
    // no mail link with an attachment field (some mail programs attach the file it names);
    // any other is refused with one warning. Gives whether the opener was started.
    static bool OpenURL(std::string_view url);
    // Why OpenURL would refuse the link, or null when it would hand it to the opener.
    static const char* URLFault(std::string_view url);
    // The opener program, looked up on the PATH when it has no slash; "xdg-open" by default.
    static void SetUrlOpener(std::string program);

    static void InjectFocus(bool focused);
    static void InjectPause(bool paused);
    static bool IsFocused();  // true until told otherwise
    static bool IsPaused();
};

}  // namespace Quarn::Engine
