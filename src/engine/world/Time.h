#pragma once
// The engine clock. Game time is scaled by the global time scale, real time is not. The world
// advances it once per frame from a clock source: a virtual clock (a fixed frame time, for tests
// and headless runs, so every run is deterministic) or the wall clock.
#include <chrono>
#include <cstdint>
#include <memory>

namespace Quarn::Engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Real seconds since the previous call (the first call gives the first frame's length).
    virtual double NextFrameSeconds() = 0;
    // Whether frames follow a fixed script, so that background work must finish within a
    // known number of frames for runs to repeat exactly.
    virtual bool Deterministic() const { return false; }
};

class VirtualClock final : public ClockSource {
public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
    double NextFrameSeconds() override { return frame_; }
    bool Deterministic() const override { return true; }
    void SetFrameSeconds(double s) { frame_ = s; }

private:
    double frame_;
};

class WallClock final : public ClockSource {
public:
    double NextFrameSeconds() override;

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

class Time {
public:
    // Frame values; during a physics step deltaTime reads the physics step length.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float smoothDeltaTime() { return smoothUnscaled_ * timeScale_; }
    static float smoothUnscaledDeltaTime() { return smoothUnscaled_; }
    // The physics step length, in game seconds.
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale);

    // Game seconds since start (scaled), real seconds since start, physics time.
    static double time() { return inFixedStep_ ? fixedTime_ : time_; }
    static double unscaledTime() { return unscaledTime_; }
    static double realtimeSinceStartup() { return unscaledTime_; }
    static double fixedTime() { return fixedTime_; }
    static std::int64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    static void SetClock(std::unique_ptr<ClockSource> clock);
    static ClockSource& Clock();

    // Back to a fresh start: time zero, scale 1, step 0.02 s, a virtual clock of 1/60 s.
    static void Reset();

private:
    friend class World;
    static void BeginFrame();
    // Whether another physics step is due to catch up with game time; advances physics time.
    static bool NextFixedStep();
    static void SetInFixedStep(bool v) { inFixedStep_ = v; }

    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothUnscaled_ = 0;
    static inline float fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f, timeScale_ = 1;
    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace Quarn::Engine
