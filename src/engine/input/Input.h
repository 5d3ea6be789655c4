#pragma once
// The input devices' common source: the state of the keyboard's keys and the values of the named
// axes. Devices (the window client's keyboard, later game pads and tilt) and scripted or test
// input inject changes here; they are applied in the world's input step, in the order injected,
// so that every frame step of that frame sees them. A key's down and up edges hold for exactly
// the frame in which its change was applied. An axis keeps its injected value until the next.
//
// Reads allocate nothing. Key names come from a fixed table (KeyNames), compared without regard
// to case; axes are known by the names defined so far, starting with the game's "Horizontal",
// "Vertical", "Jump" and "Gear". Asking for an unknown key or axis is an error line and reads as
// up or 0.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Engine {

class Input {
public:
    // The key's index in the table, when the name is one of its keys.
    static std::optional<int> KeyIndex(std::string_view name);
    static std::span<const std::string_view> KeyNames();

    // Whether the axis name is defined; defining a known name again changes nothing.
    static bool HasAxis(std::string_view name);
    static void DefineAxis(std::string_view name);

    // Queued for the next input step; false (and nothing queued) for an unknown name.
    static bool InjectKey(std::string_view name, bool down);
    static bool InjectAxis(std::string_view name, float value);

    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // By index: a key's place in KeyNames, an axis's in the order defined.
    static bool GetKey(int key) { return keys_[static_cast<std::size_t>(key)].held; }
    static bool GetKeyDown(int key) { return keys_[static_cast<std::size_t>(key)].down; }
    static bool GetKeyUp(int key) { return keys_[static_cast<std::size_t>(key)].up; }
    static int AxisCount() { return static_cast<int>(axes_.size()); }
    static std::string_view AxisName(int axis) {
        return axes_[static_cast<std::size_t>(axis)].name;
    }
    static float GetAxisRaw(int axis) { return axes_[static_cast<std::size_t>(axis)].value; }

    // The world's input step: clears the previous frame's edges, then applies what was injected.
    // Installs itself in the world with the first injection when the world's input step is free.
    static void Process();
    static void Install();

    // Back to all keys up, the game's axes at 0 and nothing queued (a fresh world).
    static void Reset();

private:
    struct Change {
        bool axis;
        int index;
        float value;  // for a key, 1 down and 0 up
    };
    struct Key {
        bool held = false, down = false, up = false;
    };
    struct Axis {
        std::string name;
        float value = 0;
    };

    static int AxisIndex(std::string_view name);
    static const Key* FindKey(std::string_view name, const char* reader);
    static void Queue(Change change);

    static std::vector<Key> keys_;
    static std::vector<Axis> axes_;
    static inline std::vector<Change> queue_;
    static inline std::vector<Change> working_;
};

}  // namespace Quarn::Engine
