/*
 * Times turning Euler angles into a quaternion and back, each pass starting from the previous
 * pass's result.
 */
#include <benchmark/benchmark.h>

#include "engine/math/Math.h"

namespace {
using namespace Quarn;

void BM_QuaternionEulerRoundTrip(benchmark::State& state) {
    Vector3 e{30, 40, 50};
    for (auto _ : state) {
        e = Quaternion::Euler(e).EulerAngles();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_QuaternionEulerRoundTrip);
}  // namespace
