#pragma once
// A keyframe curve: a value over time, edited as keys. Between two keys the curve is a cubic
// whose slopes at the keys are the keys' tangents; each key's weights say how far along the
// segment its tangent pulls (a third of the way, the default, gives the plain cubic Hermite
// segment, which is also the fastest to evaluate). Before the first key and after the last, the
// curve is clamped to the end key's value, repeats its span or swings back and forth over it.
//
// A curve without keys maps every time to itself, so a default curve is the straight line
// through (0, 0) and (1, 1) and beyond; one key gives its value at every time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Quarn::Engine {

enum class WrapMode : std::uint8_t { Clamp, Loop, PingPong };

struct Keyframe {
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0;
    float value = 0;
    // Slopes, in value per unit of time, arriving at the key and leaving it.
    float inTangent = 0;
    float outTangent = 0;
    // The share of the segment before (in) and after (out) the key over which the tangent
    // pulls, 0..1.
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;

    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys must pass Check; std::invalid_argument with its text when they do not.
    explicit AnimationCurve(std::vector<Keyframe> keys, WrapMode preWrapMode = WrapMode::Clamp,
                            WrapMode postWrapMode = WrapMode::Clamp);

    // A straight line from (time0, value0) to (time1, value1).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    // Flat at both ends: slow out of the first key, slow into the second.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

    // What is wrong with a list of keys (times finite and strictly rising, values and tangents
    // finite, weights within 0..1), or null when nothing is; `at` receives the faulty key's
    // place.
    static const char* Check(std::span<const Keyframe> keys, std::size_t* at = nullptr);

    // Never allocates.
    float Evaluate(float time) const;

    std::span<const Keyframe> keys() const { return {Data(), count_}; }
    int length() const { return static_cast<int>(count_); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    bool operator==(const AnimationCurve&) const = default;

private:
    // Curves of one or two keys (the straight and eased ones) keep them in place, so that
    // evaluating one reads no memory beside the curve's owner.
    static constexpr std::size_t kInlineKeys = 2;
    const Keyframe* Data() const { return count_ <= kInlineKeys ? inline_.data() : heap_.data(); }

    std::array<Keyframe, kInlineKeys> inline_{};
    std::vector<Keyframe> heap_;  // only for more keys than fit in place
    std::size_t count_ = 0;
};

}  // namespace Quarn::Engine
