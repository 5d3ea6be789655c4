#include "core/MnUpdate.h"

#include "engine/object/GameCall.h"

namespace Quarn {

void MnUpdate::OnEnable() {
    // Deactivation ends the routine; once the manager is back it raises again.
    if (started_ && Raises() && !loop_.IsRunning()) loop_ = StartRoutine(IntervalLoop());
}

void MnUpdate::Start() {
    started_ = true;
    if (Raises()) loop_ = StartRoutine(IntervalLoop());
}

void MnUpdate::FixedUpdate() {
    if (Raises()) onUpdateFixed.Raise();
}

void MnUpdate::Update() {
    if (Raises()) onUpdate.Raise();
}

void MnUpdate::LateUpdate() {
    if (Raises()) onUpdateLate.Raise();
}

Engine::Routine MnUpdate::IntervalLoop() {
    for (;;) {
        // Disabling the component alone keeps the routine; it only stops raising. A subscriber
        // that throws is reported and the loop goes on.
        if (isActiveAndEnabled())
            Engine::GameCall(*this, "onUpdateInterval", [] { onUpdateInterval.Raise(); });
        co_await Engine::WaitForSecondsRealtime(interval);
    }
}

void MnUpdate::Bind(Engine::TypeBuilder<MnUpdate>& type) {
    type.Field("interval", &MnUpdate::interval);
}

namespace {
const Engine::Registered<MnUpdate> registered("MnUpdate");
}

}  // namespace Quarn
