/*
 * Opens the SDL window with its OpenGL context and feeds its events to the engine. Open brings up
 * SDL video, the window, the context and then the pads, and the destructor undoes this in reverse.
 * After that, Pump drains the event queue: each event is offered to the pads first, and what they
 * leave becomes keys, mouse axes, pointer actions, focus or a new size. Pointer positions are
 * scaled by the size that Resized last stored, so the two must stay in step. F12 presses are only
 * counted here, until TakeScreenshotRequests collects them.
 */
#include "client/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <string_view>

#include "client/Pads.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerInput.h"

namespace Quarn::Client {
using namespace Engine;

// Runs of neighbouring scancodes are looked up by their offset from the first one, and the
// scattered rest go through the switch. The returned strings are literals, so callers may keep the
// pointer.
const char* KeyName(int scancode) {
    static constexpr std::array<const char*, 26> letters = {
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // SDL numbers the digit row 1 to 9 and then 0, so "0" stands last: SDL_SCANCODE_0 has offset
    // 9. Sorting this table would name every digit key wrongly.
    static constexpr std::array<const char*, 10> digits = {"1", "2", "3", "4", "5",
                                                           "6", "7", "8", "9", "0"};
    static constexpr std::array<const char*, 12> functions = {
        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return letters[static_cast<std::size_t>(scancode - SDL_SCANCODE_A)];
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return digits[static_cast<std::size_t>(scancode - SDL_SCANCODE_1)];
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return functions[static_cast<std::size_t>(scancode - SDL_SCANCODE_F1)];
    // The keypad's 0 comes after its 9 in SDL's numbering, so it is outside this run and is named
    // in the switch.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        static constexpr std::array<const char*, 9> pad = {"Keypad1", "Keypad2", "Keypad3",
                                                           "Keypad4", "Keypad5", "Keypad6",
                                                           "Keypad7", "Keypad8", "Keypad9"};
        return pad[static_cast<std::size_t>(scancode - SDL_SCANCODE_KP_1)];
    }
    switch (scancode) {
        case SDL_SCANCODE_UP:
            return "UpArrow";
        case SDL_SCANCODE_DOWN:
            return "DownArrow";
        case SDL_SCANCODE_LEFT:
            return "LeftArrow";
        case SDL_SCANCODE_RIGHT:
            return "RightArrow";
        case SDL_SCANCODE_SPACE:
            return "Space";
        case SDL_SCANCODE_RETURN:
            return "Return";
        case SDL_SCANCODE_ESCAPE:
            return "Escape";
        case SDL_SCANCODE_TAB:
            return "Tab";
        case SDL_SCANCODE_BACKSPACE:
            return "Backspace";
        case SDL_SCANCODE_DELETE:
            return "Delete";
        case SDL_SCANCODE_INSERT:
            return "Insert";
        case SDL_SCANCODE_HOME:
            return "Home";
        case SDL_SCANCODE_END:
            return "End";
        case SDL_SCANCODE_PAGEUP:
            return "PageUp";
        case SDL_SCANCODE_PAGEDOWN:
            return "PageDown";
        case SDL_SCANCODE_LSHIFT:
            return "LeftShift";
        case SDL_SCANCODE_RSHIFT:
            return "RightShift";
        case SDL_SCANCODE_LCTRL:
            return "LeftControl";
        case SDL_SCANCODE_RCTRL:
            return "RightControl";
        case SDL_SCANCODE_LALT:
            return "LeftAlt";
        case SDL_SCANCODE_RALT:
            return "RightAlt";
        case SDL_SCANCODE_CAPSLOCK:
            return "CapsLock";
        case SDL_SCANCODE_MINUS:
            return "Minus";
        case SDL_SCANCODE_EQUALS:
            return "Equals";
        case SDL_SCANCODE_LEFTBRACKET:
            return "LeftBracket";
        case SDL_SCANCODE_RIGHTBRACKET:
            return "RightBracket";
        case SDL_SCANCODE_BACKSLASH:
            return "Backslash";
        case SDL_SCANCODE_SEMICOLON:
            return "Semicolon";
        case SDL_SCANCODE_APOSTROPHE:
            return "Quote";
        case SDL_SCANCODE_GRAVE:
            return "BackQuote";
        case SDL_SCANCODE_COMMA:
            return "Comma";
        case SDL_SCANCODE_PERIOD:
            return "Period";
        case SDL_SCANCODE_SLASH:
            return "Slash";
        case SDL_SCANCODE_KP_0:
            return "Keypad0";
        case SDL_SCANCODE_KP_PERIOD:
            return "KeypadPeriod";
        case SDL_SCANCODE_KP_DIVIDE:
            return "KeypadDivide";
        case SDL_SCANCODE_KP_MULTIPLY:
            return "KeypadMultiply";
        case SDL_SCANCODE_KP_MINUS:
            return "KeypadMinus";
        case SDL_SCANCODE_KP_PLUS:
            return "KeypadPlus";
        case SDL_SCANCODE_KP_ENTER:
            return "KeypadEnter";
        case SDL_SCANCODE_PAUSE:
            return "Pause";
        case SDL_SCANCODE_PRINTSCREEN:
            return "PrintScreen";
        case SDL_SCANCODE_SCROLLLOCK:
            return "ScrollLock";
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return "NumLock";
        case SDL_SCANCODE_APPLICATION:
            return "Menu";
        case SDL_SCANCODE_LGUI:
            return "LeftMeta";
        case SDL_SCANCODE_RGUI:
            return "RightMeta";
        default:
            return nullptr;
    }
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no display to open a window on (") + SDL_GetError() + ")");
    // Without a display SDL falls back to drawing off the screen, where nobody would see the
    // window; that is what tests ask for with SDL_VIDEODRIVER, and nothing else.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // The driver's name is asked for only after the subsystem is up, since SDL returns null before
    // that and a string_view cannot be built from null. The variable may be unset too, hence the
    // null test ahead of the comparison below.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No Window exists yet whose destructor would do this, so the subsystem is released by
        // hand before throwing.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
    // From here on the destructor owns the cleanup: a throw below destroys w, which skips
    // whichever handles are still null and releases the video subsystem. Creating it before a
    // successful SDL_InitSubSystem would release a subsystem that was never acquired.
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(Application::ProductName().c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_)
        throw WindowError(std::string("cannot open a window (") + SDL_GetError() + ")");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        throw WindowError(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    // The swap interval and glGetString both act on the current context, which
    // SDL_GL_CreateContext has just made current.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (const GLubyte* name = glGetString(GL_RENDERER))
        w->renderer_ = reinterpret_cast<const char*>(name);
    // Sets the drawing size and the engine's screen size at once; otherwise they would wait for
    // the first size event to be pumped.
    w->Resized();
    w->pads_ = std::make_unique<Pads>();
    return w;
}

Window::~Window() {
    // Released by hand because members are destroyed only after this body, when SDL video has
    // already been shut down. The context goes before the window it was made for.
    pads_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Searches the renderer's name for a known part, case-sensitively, so version details around it
// don't matter. An empty name, left when the driver reported none, gives false.
bool Window::softwareRasteriser() const {
    // Mesa's rasterisers on the processor.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer_.find(name) != std::string::npos) return true;
    return false;
}

void Window::Resized() {
    // The drawable size is in pixels and can exceed the window size on a high-density display,
    // which SDL_WINDOW_ALLOW_HIGHDPI permits.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    Device::SetScreenSize(width_, height_);
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

// Reads and clears the count together, so each press is handed out once: after two presses this
// returns 2, then 0.
int Window::TakeScreenshotRequests() {
    const int asked = screenshotRequests_;
    screenshotRequests_ = 0;
    return asked;
}

// Window coordinates (top left) to screen pixels of the drawing (bottom left).
void Window::Pointer(int action, int pointerId, float x, float y) {
    // The scale is worked out afresh for each event. With a 1280x720 window drawn at 2560x1440,
    // both factors are 2, so the point (100, 100) becomes (200, 1440 - 200) = (200, 1240). A
    // window size of zero falls back to a factor of 1 rather than dividing by it.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1;
    const float sy = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1;
    PointerInput::Inject(static_cast<PointerAction>(action), pointerId,
                         {x * sx, static_cast<float>(height_) - y * sy});
}

bool Window::Pump() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // An event the pads claim goes no further, so it never reaches the switch.
        if (pads_->Handle(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                // Closing only clears the flag; the loop still drains the queue, so key and button
                // releases behind this event are delivered too.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for changes made by the player and by the program alike, so
                // one case covers both.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::InjectFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::InjectFocus(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key makes SDL repeat the key-down event. Dropping repeats gives the
                // engine one press and one release, and makes a held F12 count as one request.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_Q &&
                    (e.key.keysym.mod & KMOD_CTRL) != 0)
                    open = false;
                // F12 and Ctrl+Q are not swallowed: both still reach the engine as ordinary keys
                // below.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F12) ++screenshotRequests_;
                if (const char* name = KeyName(e.key.keysym.scancode)) Input::InjectKey(name, down);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches. Fingers are handled in their own
                // cases, so letting these through would report each touch twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // SDL's y grows downwards and the engine's upwards, so the vertical movement is
                // negated. These are raw window units, unlike the position below, which Pointer
                // scales to pixels.
                Input::InjectMouseMove(
                    {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
                Pointer(static_cast<int>(PointerAction::Move), kMousePointerId,
                        static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The engine's order differs from SDL's, which puts the middle button before the
                // right one. Other buttons get -1 and are dropped, which also keeps the index into
                // names within range.
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0) break;
                static constexpr std::array<const char*, 3> names = {"Mouse0", "Mouse1", "Mouse2"};
                Input::InjectKey(names[static_cast<std::size_t>(button)], down);
                // Only the left button presses the pointer; the other two arrive as keys alone.
                if (button == 0)
                    Pointer(static_cast<int>(down ? PointerAction::Down : PointerAction::Up),
                            kMousePointerId, static_cast<float>(e.button.x),
                            static_cast<float>(e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The precise value keeps the fractions of a step that smooth wheels and touchpads
                // report.
                Input::InjectMouseWheel(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Touches are pointers 0 and up, each keeping its slot while it is down.
                int slot = -1;
                // fingers_ keeps old ids after a release, so an id counts only while its slot is
                // marked used.
                for (int i = 0; i < 10; ++i)
                    if (fingerUsed_[i] && fingers_[i] == e.tfinger.fingerId) slot = i;
                if (slot < 0 && e.type == SDL_FINGERDOWN) {
                    // A new finger takes the lowest free slot. If fingers hold slots 0 and 1 and
                    // the first lifts, the next one gets 0 while the other stays 1.
                    for (int i = 0; i < 10 && slot < 0; ++i)
                        if (!fingerUsed_[i]) slot = i;
                    if (slot >= 0) {
                        fingerUsed_[slot] = true;
                        fingers_[slot] = e.tfinger.fingerId;
                    }
                }
                // An eleventh finger finds no slot, and its later motion and release are ignored
                // here as well.
                if (slot < 0) break;
                int ww = 0, wh = 0;
                // SDL gives touches as fractions of the window, so they are turned into window
                // coordinates first: 0.5 across a 1280 wide window is 640. Pointer then scales
                // them to pixels like the mouse's.
                SDL_GetWindowSize(window_, &ww, &wh);
                const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                             : e.type == SDL_FINGERUP ? PointerAction::Up
                                                                      : PointerAction::Move;
                Pointer(static_cast<int>(action), slot, e.tfinger.x * static_cast<float>(ww),
                        e.tfinger.y * static_cast<float>(wh));
                // Freed only after Pointer has reported the release under this slot's number.
                if (e.type == SDL_FINGERUP) fingerUsed_[slot] = false;
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace Quarn::Client
