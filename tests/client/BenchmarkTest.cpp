// The figures a benchmark run prints.
#include <gtest/gtest.h>

#include <sstream>

#include "client/Benchmark.h"

namespace Quarn::Client {
namespace {

TEST(FrameTimes, PercentilesAreTheNearestRankAndTheReportNamesThem) {
    FrameTimes times;
    EXPECT_EQ(times.Percentile(0.5), 0);
    EXPECT_EQ(times.FramesPerSecond(), 0);
    // 100 frames of 1..100 ms, given out of order, 10 draw calls each but one of 40.
    for (int i = 100; i >= 1; --i) times.Add((i * 37) % 100 + 1, i == 7 ? 40 : 10);
    struct Case {
        double share, ms;
    };
    for (const Case c :
         {Case{0.5, 50}, Case{0.9, 90}, Case{0.99, 99}, Case{1, 100}, Case{0, 1}, Case{0.001, 1}})
        EXPECT_EQ(times.Percentile(c.share), c.ms) << c.share;
    EXPECT_NEAR(times.FramesPerSecond(), 100 * 1000.0 / 5050, 1e-9);
    std::ostringstream out;
    times.Report(out);
    EXPECT_EQ(out.str(),
              "benchmark: 100 frames, 19.8 frames a second\n"
              "benchmark: frame time 50% 50.00 ms, 90% 90.00 ms, 99% 99.00 ms, max 100.00 ms\n"
              "benchmark: draw calls a frame 10.3 (most 40)\n");
}

}  // namespace
}  // namespace Quarn::Client
