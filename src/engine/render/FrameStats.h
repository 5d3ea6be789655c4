#pragma once
// The figures of the frames drawn: the window client records each frame's draw calls and the
// milliseconds it took the processor, and the debug overlay shows them. Nothing is recorded in
// a run without a window.
namespace Quarn::Engine {

struct FrameStats {
    int drawCalls = 0;
    float frameMs = 0;     // the last frame's
    float smoothedMs = 0;  // the frames' of about the last half second
    int frames = 0;        // recorded so far

    static void Record(int drawCalls, float frameMs);
    static const FrameStats& last();
    static void Reset();
};

}  // namespace Quarn::Engine
