#include "client/Client.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>

#include "client/AudioOutput.h"
#include "client/MicrophoneCapture.h"
#include "client/SceneRenderer.h"
#include "client/UiRenderer.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/world/World.h"

namespace Quarn::Client {
using namespace Engine;

Client::Client(ClientOptions options) : options_(std::move(options)) {
    window_ = Window::Open(options_.window);
    textures_ = std::make_unique<TextureCache>();
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*textures_, options_.fontFolder);
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    ResizeTarget();
    audio_ = AudioOutput::Open();
    microphone_ = std::make_unique<MicrophoneCapture>();
}

Client::~Client() {
    ui_.reset();
    scene_.reset();
    textures_.reset();
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteFramebuffers(1, &framebuffer_);
}

void Client::ResizeTarget() {
    const int w = std::max(1, window_->width()), h = std::max(1, window_->height());
    if (w == targetWidth_ && h == targetHeight_) return;
    targetWidth_ = w;
    targetHeight_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw WindowError("the graphics driver cannot draw into a frame buffer of " +
                          std::to_string(w) + "x" + std::to_string(h));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Client::DrawFrame() {
    ResizeTarget();
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    scene_->Draw(targetWidth_, targetHeight_, stats_);
    ui_->Draw(targetWidth_, targetHeight_, stats_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, window_->width(), window_->height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->Present();
}

Texture2D Client::ReadPixels() const {
    Texture2D picture(targetWidth_, targetHeight_, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.Pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame is opaque; what the UI's blending left in alpha is not part of the picture.
    for (Color32& p : picture.Pixels()) p.a = 255;
    return picture;
}

bool Client::WriteScreenshot(const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> png = ReadPixels().EncodeToPNG();
    FileSystem::FileError error;
    if (!path.parent_path().empty()) FileSystem::CreateDirectories(path.parent_path(), &error);
    if (!FileSystem::WriteFileAtomic(path, png, &error)) {
        std::cerr << "tarnwick: cannot write the screenshot " << path.string() << ": "
                  << error.cause << "\n";
        return false;
    }
    return true;
}

bool Client::Run(const std::atomic<bool>& stop) {
    World& world = World::Get();
    using Clock = std::chrono::steady_clock;
    const auto frameLength = options_.fpsCap > 0
                                 ? std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(1.0 / options_.fpsCap))
                                 : Clock::duration::zero();
    auto next = Clock::now();
    for (long long i = 0;
         !stop && !Application::QuitRequested() && (!options_.frames || i < *options_.frames);
         ++i) {
        if (!window_->Pump()) break;
        microphone_->Poll();
        world.Frame();
        audio_->Update();
        DrawFrame();
        if (window_->TakeScreenshotRequest()) {
            char stamp[32] = {};
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
            const auto path =
                Storage::DataDir() / "screenshots" / ("tarnwick-" + std::string(stamp) + ".png");
            if (WriteScreenshot(path)) Debug::Log("Screenshot saved: " + path.string());
        }
        if (frameLength > Clock::duration::zero()) {
            next += frameLength;
            const auto now = Clock::now();
            if (next < now) next = now;  // a slow frame does not make the next ones hurry
            std::this_thread::sleep_until(next);
        }
    }
    return options_.screenshot.empty() || WriteScreenshot(options_.screenshot);
}

}  // namespace Quarn::Client
