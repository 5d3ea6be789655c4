#include "engine/platform/Application.h"

#include <atomic>

#include "engine/platform/Storage.h"

#ifndef TARNWICK_VERSION
#error "the build gives the version (the project version in CMakeLists.txt)"
#endif

namespace Quarn::Engine {
namespace {
std::atomic<bool> focused{true};
std::atomic<bool> paused{false};
}  // namespace

Notification<bool> Application::onFocusChanged;
Notification<bool> Application::onPauseChanged;

std::string Application::Identifier() {
    return "com.quarn.tarnwick";
}
std::string Application::Version() {
    return TARNWICK_VERSION;
}
std::string Application::ProductName() {
    return "Tarnwick";
}
std::string Application::CompanyName() {
    return "Quarn";
}
std::string Application::Platform() {
    return "Linux";
}
std::string Application::PersistentDataPath() {
    return Storage::DataDir().string();
}

void Application::InjectFocus(bool value) {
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

}  // namespace Quarn::Engine
