#include "core/MnTime.h"

#include "engine/world/Time.h"

namespace Quarn {

void MnTime::SetPause(bool status) {
    if (status == isPaused) return;
    isPaused = status;
    timeScale = isPaused ? 0.0f : 1.0f;
    onPause.Raise(isPaused);
}

namespace {
// One step's four values: its length scaled by the game clock, the frame's unscaled length, and
// the smoothed frame length scaled and not. The physics step has no unscaled or smoothed
// length of its own: the frame's stand in.
void Capture(float length, float& scaled, float& unscaled, float& smooth, float& smoothUnscaled) {
    using Engine::Time;
    scaled = length * MnTime::timeScale;
    unscaled = Time::unscaledDeltaTime();
    smooth = Time::smoothDeltaTime() * MnTime::timeScale;
    smoothUnscaled = Time::smoothDeltaTime();
}
}  // namespace

void MnTime::Update() {
    Capture(Engine::Time::deltaTime(), deltaTime, unscaledDeltaTime, smoothDeltaTime,
            smoothUnscaledDeltaTime);
}

void MnTime::FixedUpdate() {
    Capture(Engine::Time::fixedDeltaTime(), fixedDeltaTime, unscaledFixedDeltaTime,
            smoothFixedDeltaTime, smoothUnscaledFixedDeltaTime);
}

void MnTime::LateUpdate() {
    Capture(Engine::Time::deltaTime(), lateDeltaTime, unscaledLateDeltaTime, smoothLateDeltaTime,
            smoothUnscaledLateDeltaTime);
}

namespace {
const Engine::Registered<MnTime> registered("MnTime");
}

}  // namespace Quarn
