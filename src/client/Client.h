#pragma once
// The window client: the window, the scene and UI renderers and the windowed frame loop. Each
// frame hands the window's events to the input devices, runs the world's frame (its fixed
// physics steps catch up with the clock) and draws it into a frame buffer that is then shown,
// so that the last frame can be read back for a screenshot. The world's sounds play each frame,
// and the microphone's samples reach the engine before it.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "client/Benchmark.h"
#include "client/FrameTarget.h"
#include "client/Gl.h"
#include "client/Window.h"
#include "engine/image/Texture.h"

namespace Quarn::Client {

class AudioOutput;
class MicrophoneCapture;
class SceneRenderer;
class UiRenderer;

struct ClientOptions {
    WindowOptions window;
    int fpsCap = 0;  // frames a second at most; 0 for no cap
    std::optional<long long> frames;
    std::filesystem::path screenshot;  // the last frame's picture, written when the run ends
    std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
    bool benchmark = false;  // print the frames' figures when the run ends
};

class Client {
public:
    // Opens the window and readies the renderers; a WindowError when they cannot be.
    explicit Client(ClientOptions options);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Runs frames until the window is closed (or Ctrl+Q), the game quits, `stop` is set or the
    // frames asked for are done; then writes the screenshot asked for. False when it could not
    // be written (after a line on the error stream).
    bool Run(const std::atomic<bool>& stop);
    // Draws the world and its canvases, and shows them.
    void DrawFrame();
    // The last frame drawn, row 0 at the bottom.
    Engine::Texture2D ReadPixels() const;
    const DrawStats& stats() const { return stats_; }
    Window& window() { return *window_; }
    const SceneRenderer& scene() const { return *scene_; }

private:
    void ResizeTarget();
    // Draws the world and its canvases into the frame target, unshown.
    void Render();
    bool WriteScreenshot(const std::filesystem::path& path) const;

    ClientOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<MicrophoneCapture> microphone_;
    std::unique_ptr<FrameTarget> target_;
    DrawStats stats_;
    FrameTimes times_;
};

}  // namespace Quarn::Client
