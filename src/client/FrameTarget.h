#pragma once
// The frame buffer a frame is drawn into before it is shown: colour and depth of the window's
// size, multisampled when the quality level asks for it. A multisampled frame is resolved into
// a plain one, which is what is shown and read back.
#include "client/Gl.h"

namespace Quarn::Client {

class FrameTarget {
public:
    FrameTarget();
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Makes it that size with that many samples a pixel (0 or 1 for none; more than the driver
    // has are cut to its most). A WindowError when the driver cannot draw into it.
    void Resize(int width, int height, int samples);
    // The frame buffer to draw into.
    GLuint drawing() const { return samples_ > 0 ? msFramebuffer_ : framebuffer_; }
    // Resolves the samples into the plain frame buffer, when there are any.
    void Resolve() const;
    // The plain frame buffer, to show and read back after Resolve.
    GLuint resolved() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    GLuint msFramebuffer_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace Quarn::Client
