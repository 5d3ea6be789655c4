#pragma once
// The process-wide random generator: xoshiro128** seeded through splitmix64, mapped to ranges
// with explicit integer arithmetic, so a seed gives the same numbers on every machine and
// standard library. Unseeded, it starts from a random seed.
#include <array>
#include <cstdint>

namespace Quarn::Engine {

class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    static void InitState(int seed);
    static State GetState();
    static void SetState(const State& state);

    // min <= result < maxExclusive; min when the range is empty.
    static int Range(int min, int maxExclusive);
    // min <= result <= maxInclusive (either order of the bounds).
    static float Range(float min, float maxInclusive);
    // 0 <= result <= 1.
    static float Value();
    static std::uint32_t NextUInt();
};

}  // namespace Quarn::Engine
