/*
 * Plays a timed list of inputs into a car and logs its speed and impacts. Each physics step
 * FixedUpdate hands over the entries that have fallen due, then KeepTime moves the clock on. Start
 * subscribes to the car's impacts and OnDestroy unsubscribes. The clock and the place in the list
 * are separate, so KeepTime called alone advances time without applying any entry.
 */
#include "vehicle/ScriptedDriver.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle {

using namespace Engine;

namespace {
const Registered<ScriptedDriver> registered("ScriptedDriver");

const char* SteeringRule(const float& v) {
    return v >= -1 && v <= 1 ? nullptr : "must lie in -1..1";
}
}  // namespace

void DriveInput::Bind(TypeBuilder<DriveInput>& type) {
    type.Field("at", &DriveInput::at, Rules::NotNegative)
        .Field("steering", &DriveInput::steering, SteeringRule)
        .Field("throttle", &DriveInput::throttle, Rules::Fraction)
        .Field("brake", &DriveInput::brake, Rules::Fraction)
        .Field("handbrake", &DriveInput::handbrake, Rules::Fraction);
}

Vehicle* ScriptedDriver::Car() const {
    GameObject* g = car.Get();
    return g ? g->GetComponent<Vehicle>() : nullptr;
}

void ScriptedDriver::Start() {
    Vehicle* v = Car();
    if (!v) {
        Debug::LogError("ScriptedDriver on \"" + gameObject().name + "\": its car has no Vehicle");
        return;
    }
    v->onImpact.AddListener(this, &ScriptedDriver::OnImpact);
    // Remembers the very Vehicle subscribed to, so that OnDestroy unsubscribes from it even if the
    // car field has since been pointed elsewhere.
    listening_ = v;
}

void ScriptedDriver::OnDestroy() {
    if (auto* v = static_cast<Vehicle*>(listening_.Get()))
        v->onImpact.RemoveListener(this, &ScriptedDriver::OnImpact);
}

void ScriptedDriver::FixedUpdate() {
    Vehicle* v = Car();
    if (!v) return;
    // Entries overdue together are all applied in this step, and the last one stands. An entry
    // listed out of time order waits behind the later one before it. The small margin keeps
    // rounding in the summed steps from delaying an entry by a step.
    while (next_ < inputs.size() && static_cast<double>(inputs[next_].at) <= elapsed_ + 1e-6) {
        const DriveInput& in = inputs[next_++];
        v->SetInputs(in.steering, in.throttle, in.brake, in.handbrake);
    }
    // Counted after the inputs, so an entry at 0 is applied in the first step.
    KeepTime();
}

void ScriptedDriver::KeepTime() {
    Vehicle* v = Car();
    if (!v) return;
    elapsed_ += static_cast<double>(Time::fixedDeltaTime());
    // Whole seconds, counted in steps so that rounding never skips or repeats one.
    auto second = static_cast<long long>(std::floor(elapsed_ + 1e-6));
    // loggedSecond_ starts at 0, so the first line comes at one second, not at the start.
    if (logSpeed && second > loggedSecond_) {
        loggedSecond_ = second;
        char line[128];
        std::snprintf(line, sizeof line, "%s: %lld s, %.1f km/h, gear %d",
                      v->gameObject().name.c_str(), second, static_cast<double>(v->speedKmh()),
                      v->gear());
        Debug::Log(line);
    }
}

void ScriptedDriver::OnImpact(float impulse) {
    Vehicle* v = Car();
    if (!v) return;
    // The struck collider may be gone by now; its name is then logged as a question mark.
    const Collider* other = v->lastImpact().other.Get();
    char line[160];
    std::snprintf(line, sizeof line, "%s: struck %s, impulse %.0f N·s",
                  v->gameObject().name.c_str(), other ? other->gameObject().name.c_str() : "?",
                  static_cast<double>(impulse));
    Debug::Log(line);
}

void ScriptedDriver::Bind(TypeBuilder<ScriptedDriver>& type) {
    type.Field("car", &ScriptedDriver::car)
        .Field("inputs", &ScriptedDriver::inputs)
        .Field("logSpeed", &ScriptedDriver::logSpeed);
}

}  // namespace Quarn::Vehicle
