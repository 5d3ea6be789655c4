/*
 * Advances real, game and physics time from a replaceable clock source. BeginFrame turns one real
 * frame length into capped, scaled game time; NextFixedStep, called repeatedly after it, moves
 * physics time towards that a step at a time.
 */
#include "engine/world/Time.h"

#include <algorithm>

namespace Quarn::Engine {

namespace {
std::unique_ptr<ClockSource>& CurrentClock() {
    static std::unique_ptr<ClockSource> clock = std::make_unique<VirtualClock>();
    return clock;
}
}  // namespace

double WallClock::NextFrameSeconds() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 1.0 / 60.0;
    }
    double s = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return s;
}

void Time::SetFixedDeltaTime(float seconds) {
    // The minimum keeps the step above zero; with a zero step physics time would never catch up.
    fixedDeltaTime_ = std::max(seconds, 0.0001f);
}

void Time::SetTimeScale(float scale) {
    timeScale_ = std::max(scale, 0.0f);
}

void Time::SetClock(std::unique_ptr<ClockSource> clock) {
    // Must not be null, because Clock dereferences it.
    CurrentClock() = std::move(clock);
}

ClockSource& Time::Clock() {
    return *CurrentClock();
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = smoothUnscaled_ = 0;
    fixedDeltaTime_ = 0.02f;
    maximumDeltaTime_ = 1.0f / 3.0f;
    timeScale_ = 1;
    time_ = unscaledTime_ = fixedTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    CurrentClock() = std::make_unique<VirtualClock>();
}

void Time::BeginFrame() {
    double real = std::max(0.0, Clock().NextFrameSeconds());
    unscaledDeltaTime_ = static_cast<float>(real);
    unscaledTime_ += static_cast<double>(unscaledDeltaTime_);
    // A long stall is not replayed as game time all at once.
    float capped = std::min(unscaledDeltaTime_, maximumDeltaTime_);
    // With a scale of 0.5, a 2 s stall is capped to 1/3 s and adds about 0.167 s of game time,
    // while real time gains the full 2 s.
    deltaTime_ = capped * timeScale_;
    time_ += static_cast<double>(deltaTime_);
    smoothUnscaled_ =
        frameCount_ == 0 ? capped : smoothUnscaled_ + (capped - smoothUnscaled_) * 0.2f;
    ++frameCount_;
}

bool Time::NextFixedStep() {
    double next = fixedTime_ + static_cast<double>(fixedDeltaTime_);
    // A small tolerance keeps a 0.02 s step from drifting a whole step behind on rounding.
    if (timeScale_ <= 0 || next > time_ + 1e-9) return false;
    fixedTime_ = next;
    return true;
}

}  // namespace Quarn::Engine
