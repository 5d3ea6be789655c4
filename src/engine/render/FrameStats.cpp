#include "engine/render/FrameStats.h"

#include <algorithm>

namespace Quarn::Engine {

namespace {
FrameStats& S() {
    static FrameStats s;
    return s;
}
}  // namespace

void FrameStats::Record(int drawCalls, float frameMs) {
    FrameStats& s = S();
    s.drawCalls = drawCalls;
    s.frameMs = frameMs;
    // Each frame weighs in by its share of half a second, so the figure settles at any rate.
    const float weight = s.frames == 0 ? 1.0f : std::clamp(frameMs / 500.0f, 0.02f, 1.0f);
    s.smoothedMs += (frameMs - s.smoothedMs) * weight;
    ++s.frames;
}

const FrameStats& FrameStats::last() {
    return S();
}

void FrameStats::Reset() {
    S() = FrameStats{};
}

}  // namespace Quarn::Engine
