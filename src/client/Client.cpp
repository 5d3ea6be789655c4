/*
 * Builds the window with its renderers, sound and microphone, and drives them once a frame until
 * the run ends. Every picture goes through one off-screen target: the scene is drawn first, the
 * canvases over it, and the samples are resolved; after that the result is copied to the window or
 * read back into memory. Because the target outlives the frame, screenshots taken during the run
 * and the one written at its end read that resolved buffer without drawing again.
 */
#include "client/Client.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "client/AudioOutput.h"
#include "client/MicrophoneCapture.h"
#include "client/SceneRenderer.h"
#include "client/Screenshot.h"
#include "client/UiRenderer.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/FrameStats.h"
#include "engine/render/QualitySettings.h"
#include "engine/world/World.h"

namespace Quarn::Client {
using namespace Engine;

// The order matters: the window is opened before anything that draws, and the texture cache exists
// before the two renderers, which are both handed a reference to it.
Client::Client(ClientOptions options) : options_(std::move(options)) {
    window_ = Window::Open(options_.window);
    textures_ = std::make_unique<TextureCache>();
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*textures_, options_.fontFolder);
    target_ = std::make_unique<FrameTarget>();
    ResizeTarget();
    audio_ = AudioOutput::Open();
    microphone_ = std::make_unique<MicrophoneCapture>();
}

// The renderers go before the cache they were given, and all four objects before the window, which
// is destroyed after this body. Left to the order of declaration, the target would go first.
Client::~Client() {
    ui_.reset();
    scene_.reset();
    textures_.reset();
    target_.reset();
}

// Runs before each drawing, so a new window size or antialiasing level takes effect with the next
// frame. A window reporting 0 by 0 still gets a 1 by 1 target.
void Client::ResizeTarget() {
    target_->Resize(std::max(1, window_->width()), std::max(1, window_->height()),
                    QualitySettings::antiAliasing());
}

void Client::Render() {
    ResizeTarget();
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, target_->drawing());
    scene_->Draw(target_->width(), target_->height(), stats_);
    ui_->Draw(target_->width(), target_->height(), stats_);
    target_->Resolve();
}

void Client::DrawFrame() {
    Render();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->resolved());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The target was sized from the window in this same call, so nearest sampling copies pixel for
    // pixel.
    glBlitFramebuffer(0, 0, target_->width(), target_->height(), 0, 0, window_->width(),
                      window_->height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->Present();
}

Texture2D Client::ReadPixels() const {
    Texture2D picture(target_->width(), target_->height(), false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->resolved());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The picture was made with the target's size, so the four bytes a pixel written here fill it
    // exactly.
    glReadPixels(0, 0, target_->width(), target_->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.Pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The frame is opaque; what the UI's blending left in alpha is not part of the picture.
    for (Color32& p : picture.Pixels()) p.a = 255;
    return picture;
}

bool Client::WriteScreenshot(const std::filesystem::path& path) const {
    const std::vector<std::uint8_t> png = ReadPixels().EncodeToPNG();
    FileSystem::FileError error;
    if (!path.parent_path().empty() && !FileSystem::CreateDirectories(path.parent_path(), &error)) {
        std::cerr << "tarnwick: cannot write the screenshot " << path.string()
                  << ": cannot create the folder " << path.parent_path().string() << ": "
                  << error.cause << "\n";
        return false;
    }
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
    if (options_.benchmark && options_.frames)
        times_.Reserve(static_cast<std::size_t>(*options_.frames));
    // The level loaded before the run is drawn once, unseen, as part of its loading: the
    // programs, meshes, pictures and glyphs it needs are made before the first frame is timed
    // and shown.
    Render();
    for (long long i = 0;
         !stop && !Application::QuitRequested() && (!options_.frames || i < *options_.frames);
         ++i) {
        const auto start = Clock::now();
        if (!window_->Pump()) break;
        microphone_->Poll();
        world.Frame();
        audio_->Update();
        DrawFrame();
        // Measured before screenshots and the cap's sleep, so neither counts towards the frame's
        // time.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        FrameStats::Record(stats_.drawCalls, static_cast<float>(ms));
        if (options_.benchmark) times_.Add(ms, stats_.drawCalls);
        // Each press its own file, presses within one frame too.
        const int shots = window_->TakeScreenshotRequests();
        // Encoded once however many presses there were: three presses save the same bytes three
        // times.
        const std::vector<std::uint8_t> png =
            shots > 0 ? ReadPixels().EncodeToPNG() : std::vector<std::uint8_t>{};
        for (int shot = 0; shot < shots; ++shot) {
            std::string error;
            if (const auto path = SaveScreenshot(Storage::DataDir() / "screenshots", png,
                                                 std::chrono::system_clock::now(), &error))
                Debug::Log("Screenshot saved: " + path->string());
            else
                std::cerr << "tarnwick: " << error << "\n";
        }
        if (frameLength > Clock::duration::zero()) {
            next += frameLength;
            const auto now = Clock::now();
            // At a cap of 50 the step is 20 ms. A frame that took 70 ms leaves this deadline 50 ms
            // behind; moved up to now, it gives the following frame its full 20 ms again instead
            // of letting several run without a pause.
            if (next < now) next = now;  // a slow frame does not make the next ones hurry
            std::this_thread::sleep_until(next);
        }
    }
    if (options_.benchmark) {
        std::cout << "benchmark: " << window_->width() << "x" << window_->height() << " at quality "
                  << QualitySettings::current().name << ", drawn by " << window_->renderer()
                  << "\n";
        times_.Report(std::cout);
    }
    // With no path asked for, the run counts as a success. With zero frames asked for, the picture
    // is the one drawn before the loop.
    return options_.screenshot.empty() || WriteScreenshot(options_.screenshot);
}

}  // namespace Quarn::Client
