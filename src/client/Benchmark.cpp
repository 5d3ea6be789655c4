/*
 * Works out its figures from the recorded frames only when asked and leaves the recording
 * untouched, so the report can ask for several percentiles in turn.
 */
#include "client/Benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quarn::Client {

double FrameTimes::Percentile(double share) const {
    if (frames_.empty()) return 0;
    std::vector<double> ms;
    ms.reserve(frames_.size());
    for (const Frame& f : frames_) ms.push_back(f.ms);
    std::sort(ms.begin(), ms.end());
    // The rank counts from 1: for 5 frames a share of 0.5 gives ceil(2.5) = 3, the third shortest.
    // A share of 0 gives rank 0, which is raised to 1 so that the index below cannot wrap.
    const auto rank = static_cast<std::size_t>(
        std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(ms.size())));
    return ms[std::clamp<std::size_t>(rank, 1, ms.size()) - 1];
}

double FrameTimes::FramesPerSecond() const {
    double total = 0;
    for (const Frame& f : frames_) total += f.ms;
    // Frames over total time, not the mean of the frames' own rates: 10 ms and 30 ms give 2 * 1000
    // / 40 = 50.
    return total > 0 ? static_cast<double>(frames_.size()) * 1000 / total : 0;
}

void FrameTimes::Report(std::ostream& out) const {
    long long calls = 0;
    int most = 0;
    for (const Frame& f : frames_) {
        calls += f.drawCalls;
        most = std::max(most, f.drawCalls);
    }
    const double mean =
        frames_.empty() ? 0 : static_cast<double>(calls) / static_cast<double>(frames_.size());
    char text[320];
    std::snprintf(text, sizeof text,
                  "benchmark: %zu frames, %.1f frames a second\n"
                  "benchmark: frame time 50%% %.2f ms, 90%% %.2f ms, 99%% %.2f ms, max %.2f ms\n"
                  "benchmark: draw calls a frame %.1f (most %d)\n",
                  frames_.size(), FramesPerSecond(), Percentile(0.5), Percentile(0.9),
                  Percentile(0.99), Percentile(1), mean, most);
    out << text;
}

}  // namespace Quarn::Client
