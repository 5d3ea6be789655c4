#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context. It turns the window's
// events into the engine's input: keys into the keyboard, the mouse and touches into the
// pointer and the mouse axes, game pads and the accelerometer into theirs (Pads), focus into
// the application's focus. The world reads them in its next input step.
#include <memory>
#include <string>

#include "client/WindowError.h"

struct SDL_Window;

namespace Quarn::Client {

class Pads;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Opens the window and makes its context current; a WindowError when it cannot.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the pending events on. False once the player closed the window or pressed Ctrl+Q.
    bool Pump();
    void Present();
    // The size drawn at, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // How often F12 was pressed since the last call.
    int TakeScreenshotRequests();
    const Pads& pads() const { return *pads_; }
    // The graphics driver's name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)"), and
    // whether that is a rasteriser in software rather than a graphics card.
    const std::string& renderer() const { return renderer_; }
    bool softwareRasteriser() const;

private:
    Window() = default;
    void Resized();
    void Pointer(int action, int pointerId, float x, float y);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Pads> pads_;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string renderer_;
    int screenshotRequests_ = 0;
    long long fingers_[10] = {};
    bool fingerUsed_[10] = {};
};

// The engine's name of a key of the keyboard (an SDL scancode), or nullptr for one it lacks.
const char* KeyName(int scancode);

}  // namespace Quarn::Client
