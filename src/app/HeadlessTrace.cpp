/*
 * Log lines come from two directions: notifications pushed by the static events of MnUpdate and
 * MnTime between Awake and OnDestroy, and input polled in each Update. Keys are reported from
 * their down and up states, while axes are compared with the values kept in axes_, so an unchanged
 * axis stays silent. Say adds text from outside and touches no state.
 */
#include "app/HeadlessTrace.h"

#include <cstdio>

#include "core/MnTime.h"
#include "core/MnUpdate.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/world/Time.h"

namespace Quarn::App {

namespace {
const Engine::Registered<HeadlessTrace> registered("HeadlessTrace");
}

void HeadlessTrace::Bind(Engine::TypeBuilder<HeadlessTrace>& type) {
    type.Method("Say", &HeadlessTrace::Say);
}

void HeadlessTrace::Awake() {
    MnUpdate::onUpdateInterval.Add(this, &HeadlessTrace::OnInterval);
    MnTime::onPause.Add(this, &HeadlessTrace::OnPause);
}

void HeadlessTrace::OnDestroy() {
    // Each Add in Awake has its Remove here with the same object and method; the events are static
    // and outlive this component.
    MnUpdate::onUpdateInterval.Remove(this, &HeadlessTrace::OnInterval);
    MnTime::onPause.Remove(this, &HeadlessTrace::OnPause);
}

void HeadlessTrace::Update() {
    using Engine::Input;
    const auto keys = Input::KeyNames();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A key's position in the name list is also the number the key queries take.
        const int key = static_cast<int>(i);
        if (Input::GetKeyDown(key)) Engine::Debug::Log("Key down: " + std::string(keys[i]));
        if (Input::GetKeyUp(key)) Engine::Debug::Log("Key up: " + std::string(keys[i]));
    }
    // New axes start at 0, so one at rest logs nothing at first, while one first seen at 0.5 is
    // logged at once.
    if (axes_.size() < static_cast<std::size_t>(Input::AxisCount()))
        axes_.resize(static_cast<std::size_t>(Input::AxisCount()), 0.0f);
    for (int a = 0; a < Input::AxisCount(); ++a) {
        const float value = Input::GetAxisRaw(a);
        float& shown = axes_[static_cast<std::size_t>(a)];
        // The comparison is exact, so an axis easing towards its target logs a line on every frame
        // it changes.
        if (value == shown) continue;
        shown = value;
        char line[128];
        // The name is printed by its length, so it needs no terminating zero; a line too long for
        // the buffer is cut.
        std::snprintf(line, sizeof line, "Axis %.*s: %g",
                      static_cast<int>(Input::AxisName(a).size()), Input::AxisName(a).data(),
                      static_cast<double>(value));
        Engine::Debug::Log(line);
    }
}

void HeadlessTrace::Say(const std::string& text) {
    Engine::Debug::Log(text);
}

void HeadlessTrace::OnInterval() {
    // The engine's time since start runs on the virtual clock in headless runs.
    const bool virtualTime = dynamic_cast<const Engine::VirtualClock*>(&Engine::Time::Clock());
    char line[160];
    std::snprintf(line, sizeof line,
                  "Interval: frame %lld, %s time %.3f s since start, game clock %.4f s a frame%s",
                  static_cast<long long>(Engine::Time::frameCount()),
                  virtualTime ? "virtual" : "real", Engine::Time::realtimeSinceStartup(),
                  static_cast<double>(MnTime::deltaTime), MnTime::isPaused ? " (paused)" : "");
    Engine::Debug::Log(line);
}

void HeadlessTrace::OnPause(bool paused) {
    Engine::Debug::Log(paused ? "Pause: True" : "Pause: False");
}

}  // namespace Quarn::App
