/*
 * Holds a plain frame buffer and a multisampled one, and gives the second storage only when
 * samples are asked for. The constructor makes names alone, so Resize has to run before the first
 * drawing. Resolve then brings a multisampled frame's colour into the plain buffer; without
 * samples the drawing went there already.
 */
#include "client/FrameTarget.h"

#include <algorithm>
#include <string>

namespace Quarn::Client {

namespace {
// Serves both frame buffers, as a sample count of 0 gives plain storage. New storage replaces the
// old under the same names, so a resize has nothing to delete.
void Attach(GLuint framebuffer, GLuint color, GLuint depth, int width, int height, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw WindowError("the graphics driver cannot draw into a frame buffer of " +
                          std::to_string(width) + "x" + std::to_string(height) +
                          (samples > 0 ? " with " + std::to_string(samples) + " samples" : ""));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

FrameTarget::FrameTarget() {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glGenFramebuffers(1, &msFramebuffer_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
}

FrameTarget::~FrameTarget() {
    glDeleteRenderbuffers(1, &msDepth_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteFramebuffers(1, &msFramebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void FrameTarget::Resize(int width, int height, int samples) {
    if (samples > 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples = std::min(samples, static_cast<int>(most));
    }
    // 0 and 1 become the same value, so switching between them rebuilds nothing. The initial -1
    // matches neither, which makes the first call build the storage.
    if (samples <= 1) samples = 0;
    const bool resized = width != width_ || height != height_;
    if (!resized && samples == samples_) return;
    // A change of samples alone, say from 4 to 2, rebuilds only the multisampled buffer.
    if (resized) Attach(framebuffer_, color_, depth_, width, height, 0);
    if (samples > 0) Attach(msFramebuffer_, msColor_, msDepth_, width, height, samples);
    // Noted only after both buffers are complete: if Attach throws, the old values stay and the
    // next call tries again.
    width_ = width;
    height_ = height;
    samples_ = samples;
}

void FrameTarget::Resolve() const {
    if (samples_ <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Depth is not copied, as only the colour is shown or read back. The two rectangles match in
    // size, which a multisampled copy requires.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace Quarn::Client
