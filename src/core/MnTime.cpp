#include "core/MnTime.h"

#include "engine/Time.h"

namespace Quarn {

void MnTime::SetPause(bool status) {
    if (status == isPaused) return;
    isPaused = status;
    timeScale = isPaused ? 0.0f : 1.0f;
    onPause.Raise(isPaused);
}

void MnTime::Update() {
    using Engine::Time;
    deltaTime = Time::deltaTime() * timeScale;
    unscaledDeltaTime = Time::unscaledDeltaTime();
    smoothDeltaTime = Time::smoothDeltaTime() * timeScale;
    smoothUnscaledDeltaTime = Time::smoothDeltaTime();
}

void MnTime::FixedUpdate() {
    using Engine::Time;
    // The physics step has no unscaled or smoothed length of its own: the frame's stand in.
    fixedDeltaTime = Time::fixedDeltaTime() * timeScale;
    unscaledFixedDeltaTime = Time::unscaledDeltaTime();
    smoothFixedDeltaTime = Time::smoothDeltaTime() * timeScale;
    smoothUnscaledFixedDeltaTime = Time::smoothDeltaTime();
}

void MnTime::LateUpdate() {
    using Engine::Time;
    lateDeltaTime = Time::deltaTime() * timeScale;
    unscaledLateDeltaTime = Time::unscaledDeltaTime();
    smoothLateDeltaTime = Time::smoothDeltaTime() * timeScale;
    smoothUnscaledLateDeltaTime = Time::smoothDeltaTime();
}

namespace {
const Engine::Registered<MnTime> registered("MnTime");
}

}  // namespace Quarn
