// The cost of a tween motor's step (10,000 motors, each driving one tween on its own object,
// walked by the world's frame) and of evaluating a keyframe curve.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/MnTime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "tween/TransformTweens.h"
#include "tween/TweenMotor.h"

namespace {
using namespace Quarn;
using namespace Quarn::Engine;

void BM_TweenMotorStep(benchmark::State& state) {
    World& w = World::Get();
    w.Reset();
    Time::Reset();
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    MnTime::unscaledDeltaTime = 1.0f / 60.0f;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& g = GameObject::Create("Panel");
        // The object stays inactive until the tween and motor are filled in, so whatever
        // activation sets off finds them fully configured.
        g.SetActive(false);
        auto& tween = g.AddComponent<Tween::TweenLocalPosition>();
        tween.canWork = true;
        tween.to = {0, 10, 0};
        auto& motor = g.AddComponent<Tween::TweenMotor>();
        motor.targets = {Handle<GameObject>(&g)};
        motor.isPingPong = true;
        motor.iteration = 0;
        // Durations spread over a hundred values from 0.5 to 0.599, so the motors don't all reach
        // their ends on the same frame; motor 250 gets 0.55.
        motor.duration = 0.5f + 0.001f * static_cast<float>(i % 100);
        motor.curveForward = AnimationCurve::EaseInOut(0, 0, 1, 1);
        g.SetActive(true);
    }
    // One frame runs untimed, keeping any first-frame work out of the measurement.
    w.Frame();
    for (auto _ : state) w.Frame();
    // Rate with invert yields elapsed time divided by motor steps: 100 frames of 10,000 motors
    // divide the time by 1,000,000.
    state.counters["ns_per_motor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    w.Reset();
}
BENCHMARK(BM_TweenMotorStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Times spread over the curve (and a little beyond it), so every segment is met.
void EvaluateCurve(benchmark::State& state, const AnimationCurve& curve) {
    std::vector<float> times;
    // Index 0 gives -0.1 and index 1023 gives 1.1, in steps of about 0.0012.
    for (int i = 0; i < 1024; ++i) times.push_back(-0.1f + 1.2f * static_cast<float>(i) / 1023);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(times[i]));
        // The mask wraps 1023 back to 0 without a branch or division; it works only because the
        // table's size is a power of two, so change both together.
        i = (i + 1) & 1023;
    }
}

void BM_CurveEvaluateEaseInOut(benchmark::State& state) {
    EvaluateCurve(state, AnimationCurve::EaseInOut(0, 0, 1, 1));
}
BENCHMARK(BM_CurveEvaluateEaseInOut);

void BM_CurveEvaluateFourKeys(benchmark::State& state) {
    // Four keys make three segments, and the times below 0 or above 1 bring in the wrap modes.
    EvaluateCurve(state, AnimationCurve({{0, 0, 0, 3}, {0.5f, 1.2f}, {0.8f, 0.9f}, {1, 1}},
                                        WrapMode::PingPong, WrapMode::Loop));
}
BENCHMARK(BM_CurveEvaluateFourKeys);

void BM_CurveEvaluateWeighted(benchmark::State& state) {
    EvaluateCurve(state, AnimationCurve({{0, 0, 0, 3, 0, 0.7f}, {1, 1, 0, 0, 0.2f, 0}}));
}
BENCHMARK(BM_CurveEvaluateWeighted);

}  // namespace
