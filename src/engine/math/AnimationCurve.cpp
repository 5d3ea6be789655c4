/*
 * Samples keyframe curves at any time. The constructor runs its keys through Check before storing
 * them, and the strictly rising times this guarantees let Segment divide by the time between two
 * keys. Evaluate brings a time outside the keys back into their span, unless it is clamped, then
 * finds the surrounding pair and hands it to Segment. Segment evaluates a plain Hermite cubic when
 * the two facing weights are the default and leaves other weights to the iterative solve in
 * Weighted.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/Mathf.h"

namespace Quarn::Engine {

namespace {

float Cubic(float p0, float p1, float p2, float p3, float s) {
    const float r = 1.0f - s;
    return r * r * r * p0 + 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s * p3;
}

// The segment as a Bezier curve in (share of the segment, value): the handles lie at the
// weights' shares, on the tangents. Its share grows with its parameter for weights in 0..1, so
// the parameter at a share is found by Newton steps kept inside a shrinking bracket.
float Weighted(const Keyframe& a, const Keyframe& b, float u, float dt) {
    // Weights of 1/3 on both sides give x1 = 1/3 and x2 = 2/3, where share and parameter coincide.
    // Other weights bend that relation, so s has to be solved for.
    const float x1 = a.outWeight, x2 = 1.0f - b.inWeight;
    const float y1 = a.value + a.outTangent * dt * a.outWeight;
    const float y2 = b.value - b.inTangent * dt * b.inWeight;
    float lo = 0.0f, hi = 1.0f, s = u;
    for (int step = 0; step < 24; ++step) {
        const float miss = Cubic(0.0f, x1, x2, 1.0f, s) - u;
        if (std::fabs(miss) < 1e-6f) break;
        (miss > 0.0f ? hi : lo) = s;
        const float r = 1.0f - s;
        const float slope =
            3.0f * r * r * x1 + 6.0f * r * s * (x2 - x1) + 3.0f * s * s * (1.0f - x2);
        // With both weights at 1 the slope is 0 at s = 0.5, so a nearly flat slope takes the
        // bracket's middle instead of dividing.
        float next = slope > 1e-6f ? s - miss / slope : 0.5f * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        s = next;
    }
    return Cubic(a.value, y1, y2, b.value, s);
}

float Segment(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    const float u = (time - a.time) / dt;
    if (a.outWeight != Keyframe::kDefaultWeight || b.inWeight != Keyframe::kDefaultWeight)
        return Weighted(a, b, u, dt);
    // Tangents are per unit of time while the polynomials run over u in 0..1, hence the scaling by
    // dt.
    const float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    const float u2 = u * u, u3 = u2 * u;
    return (2.0f * u3 - 3.0f * u2 + 1.0f) * a.value + (u3 - 2.0f * u2 + u) * m0 +
           (3.0f * u2 - 2.0f * u3) * b.value + (u3 - u2) * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, WrapMode pre, WrapMode post)
    : preWrapMode(pre), postWrapMode(post), count_(keys.size()) {
    std::size_t at = 0;
    if (const char* problem = Check(keys, &at))
        throw std::invalid_argument("curve key " + std::to_string(at) + ": " + problem);
    // This bound must match the one in Data(), which chooses the storage to read from count_
    // alone.
    if (count_ <= kInlineKeys)
        std::copy(keys.begin(), keys.end(), inline_.begin());
    else
        heap_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    // Equal times make this slope infinite or NaN; Check refuses it and the constructor throws.
    const float slope = (value1 - value0) / (time1 - time0);
    return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

const char* AnimationCurve::Check(std::span<const Keyframe> keys, std::size_t* at) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        const char* problem = nullptr;
        // The weight and time conditions are negated comparisons, so a NaN weight fails them too.
        if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
            !std::isfinite(k.outTangent))
            problem = "time, value and tangents must be finite";
        else if (!(k.inWeight >= 0 && k.inWeight <= 1 && k.outWeight >= 0 && k.outWeight <= 1))
            problem = "weights must lie in 0..1";
        else if (i > 0 && !(k.time > keys[i - 1].time))
            problem = "times must rise from key to key";
        if (problem) {
            if (at) *at = i;
            return problem;
        }
    }
    return nullptr;
}

float AnimationCurve::Evaluate(float time) const {
    const std::size_t n = count_;
    if (n == 0) return time;
    const Keyframe* k = Data();
    if (n == 1) return k[0].value;
    const float first = k[0].time, last = k[n - 1].time;
    if (time < first || time > last) {
        switch (time < first ? preWrapMode : postWrapMode) {
            case WrapMode::Clamp:
                return time < first ? k[0].value : k[n - 1].value;
            case WrapMode::Loop:
                // With keys spanning 1..3, time 3.5 loops to 1.5, while PingPong turns it back to
                // 2.5.
                time = first + Mathf::Repeat(time - first, last - first);
                break;
            case WrapMode::PingPong:
                time = first + Mathf::PingPong(time - first, last - first);
                break;
        }
    }
    std::size_t i = 0;
    if (n > 2) {
        // The last key whose time is not after `time`, short of the last key itself.
        const Keyframe* next = std::upper_bound(
            k + 1, k + n - 1, time, [](float t, const Keyframe& key) { return t < key.time; });
        // The search leaves out the first and last keys, so i stays in 0..n-2 and k[i + 1] exists.
        // For times 0, 1, 2, both time 1 and time 2 select segment 1, at u = 0 and u = 1.
        i = static_cast<std::size_t>(next - k) - 1;
    }
    return Segment(k[i], k[i + 1], time);
}

}  // namespace Quarn::Engine
