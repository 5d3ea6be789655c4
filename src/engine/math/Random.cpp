/*
 * Keeps one generator state for the whole process and turns its raw 32-bit numbers into ranges.
 * NextUInt is the single place that advances the state, and both Range overloads and Value draw
 * through it, so any draw shifts the sequence for all later callers. InitState and SetState
 * replace the state and make the sequence repeatable from there.
 */
#include "engine/math/Random.h"

#include <chrono>
#include <random>

namespace Quarn::Engine {
namespace {

// Advances x in place, so successive calls on the same variable yield different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Random::State FromSeed(std::uint64_t seed) {
    Random::State s;
    const std::uint64_t a = SplitMix64(seed);
    const std::uint64_t b = SplitMix64(seed);
    s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
         static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state is a fixed point
    return s;
}

Random::State& TheState() {
    // Seeded once, on first use, even when that first use is InitState or SetState overwriting it.
    static Random::State state = [] {
        std::random_device device;
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return FromSeed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now);
    }();
    return state;
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

void Random::InitState(int seed) {
    // Widening through the signed type gives negative seeds a fixed mapping: -1 becomes 64 set
    // bits.
    TheState() = FromSeed(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed)));
}

Random::State Random::GetState() {
    return TheState();
}

void Random::SetState(const State& state) {
    TheState() = state;
    if ((state[0] | state[1] | state[2] | state[3]) == 0) TheState()[0] = 1;
}

std::uint32_t Random::NextUInt() {
    State& s = TheState();
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] is changed below; the order of these updates defines the sequence.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span fits in 32 bits even for the widest int range; Lemire's multiply-and-reject
    // maps the raw number to it without bias.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 modulo span, the count of surplus raw values: for span 6 it is 4, so low
        // halves 0..3 are drawn again. The outer test skips the costly modulo for most small
        // spans.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high half lies in 0..span-1; a raw number of 2^31 with span 6 gives 3.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

float Random::Value() {
    // 24 bits: every result is exact in a float, and both 0 and 1 are reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float maxInclusive) {
    const float t = Value();
    return min + (maxInclusive - min) * t;
}

}  // namespace Quarn::Engine
