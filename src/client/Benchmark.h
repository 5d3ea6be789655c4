#pragma once
// The figures of a benchmark run: each frame's milliseconds and draw calls, summed up as frames
// a second, frame-time percentiles and draw calls a frame.
#include <cstddef>
#include <ostream>
#include <vector>

namespace Quarn::Client {

class FrameTimes {
public:
    void Reserve(std::size_t frames) { frames_.reserve(frames); }
    void Add(double ms, int drawCalls) { frames_.push_back({ms, drawCalls}); }
    std::size_t count() const { return frames_.size(); }
    // The frame time that this share of the frames (0..1) take at most, by nearest rank; 0
    // without frames.
    double Percentile(double share) const;
    // Frames a second over the whole run.
    double FramesPerSecond() const;
    // A few lines: the frames, frames a second, the 50th, 90th and 99th percentile and the
    // longest frame time, and the draw calls a frame (mean and most).
    void Report(std::ostream& out) const;

private:
    struct Frame {
        double ms;
        int drawCalls;
    };
    std::vector<Frame> frames_;
};

}  // namespace Quarn::Client
