/*
 * Keeps one process-wide record of who the application is and whether it is focused, paused or
 * asked to quit. SetIdentity has to succeed before the identity getters are called, as they all go
 * through Identity, which throws until then. The focus, pause and quit flags are independent of it
 * and work from the start.
 */
#include "engine/platform/Application.h"

#include <atomic>
#include <optional>
#include <stdexcept>

#include "engine/platform/Storage.h"

namespace Quarn::Engine {
namespace {
std::atomic<bool> focused{true};
std::atomic<bool> paused{false};
std::atomic<bool> quitRequested{false};

// A function-local static is built on first use, so other static initialisers can call this
// whatever their order.
std::optional<AppIdentity>& TheIdentity() {
    static std::optional<AppIdentity> identity;
    return identity;
}

// Accepts a single path component: "mygame" passes, while "a/b", ".." and a name with an embedded
// NUL do not.
bool PlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

Notification<bool> Application::onFocusChanged;
Notification<bool> Application::onPauseChanged;

void Application::SetIdentity(AppIdentity identity) {
    if (identity.identifier.empty())
        throw std::invalid_argument("the application's identity needs an identifier");
    if (!PlainFolderName(identity.dataFolderName))
        throw std::invalid_argument("the application's data folder name \"" +
                                    identity.dataFolderName + "\" is not a plain folder name");
    if (identity.dataDirVariable.empty())
        throw std::invalid_argument("the application's identity needs a data-folder variable");
    // Reached only after all the checks, so a rejected identity leaves the earlier one and the
    // resolved data folder as they were.
    TheIdentity() = std::move(identity);
    Storage::ResetToDefaults();
}

const AppIdentity& Application::Identity() {
    const auto& identity = TheIdentity();
    if (!identity)
        throw std::logic_error(
            "the application's identity is not set: the executable hands it to "
            "Application::SetIdentity at start-up");
    return *identity;
}

std::string Application::Identifier() {
    return Identity().identifier;
}
std::string Application::Version() {
    return Identity().version;
}
std::string Application::ProductName() {
    return Identity().productName;
}
std::string Application::CompanyName() {
    return Identity().companyName;
}
std::string Application::Platform() {
    return "Linux";
}
std::string Application::PersistentDataPath() {
    return Storage::DataDir().string();
}

void Application::InjectFocus(bool value) {
    // Stored before the notification goes out, so a handler that calls IsFocused sees the new
    // value.
    focused = value;
    onFocusChanged.Raise(value);
}

void Application::InjectPause(bool value) {
    paused = value;
    onPauseChanged.Raise(value);
}

bool Application::IsFocused() {
    return focused;
}
bool Application::IsPaused() {
    return paused;
}

void Application::Quit() {
    quitRequested = true;
}

bool Application::QuitRequested() {
    return quitRequested;
}

}  // namespace Quarn::Engine
