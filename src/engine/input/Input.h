#pragma once
// The input devices: the keyboard's keys, the mouse's buttons and movement, game pads (plugged
// in and out while running), the accelerometer, and the named axes that content configures on
// top of them. Devices (the window client) and scripted or test input inject changes here; they
// are applied in the world's input step, in the order injected, so that every frame step of that
// frame sees them. A key's down and up edges hold for exactly the frame in which its change was
// applied.
//
// Keys have names from a fixed table (KeyNames), compared without regard to case: the keyboard's,
// then "Mouse0".."Mouse2", then the pad buttons ("PadA", ...), which are held while any pad that
// is plugged in holds them. A pad's sticks and triggers are named too (PadAxisNames).
//
// An axis has two values each frame, both read in the input step:
//   raw       the largest in size of: its keys (1 for a positive key held, -1 for a negative one,
//             0 for both or neither), its pad axis past the dead zone (on every pad), its
//             negative pad axis likewise but turned over (a trigger that pulls the axis below 0),
//             its mouse movement of the frame times the sensitivity, and the value injected
//             under its name (kept until the next);
//   smoothed  the same, but the keys' part moves towards its target by `sensitivity` a second
//             and back to 0 by `gravity` a second; with `snap`, a key of the other side starts
//             from 0 at once.
// `invert` turns both over. An axis that content has not named reads 0, with one warning per
// name. Reads by name allocate nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace Quarn::Engine {

enum class AxisSide { Positive, Negative };

struct AxisSettings {
    std::string name;
    std::vector<int> positive, negative;  // key indices
    int padAxis = -1;                     // index in PadAxisNames, or none
    int padAxisNegative = -1;             // one that reads turned over, or none
    int mouse = -1;                       // 0 across, 1 up, 2 the wheel, or none
    float gravity = 3;
    float sensitivity = 3;
    float dead = 0.19f;
    bool snap = true;
    bool invert = false;
};

class Input {
public:
    static constexpr int kMaxPads = 8;

    // The key's index in the table, when the name is one of its keys.
    static std::optional<int> KeyIndex(std::string_view name);
    static std::span<const std::string_view> KeyNames();
    static std::optional<int> PadAxisIndex(std::string_view name);
    static std::span<const std::string_view> PadAxisNames();

    // Whether the axis name is defined; defining a known name again changes nothing. A defined
    // axis has no keys, pad axis or mouse until settings give them.
    static bool HasAxis(std::string_view name);
    static void DefineAxis(std::string_view name);
    // Replaces every axis (the game's four stay defined, with no bindings, when not named).
    static void Configure(std::vector<AxisSettings> axes);
    static const AxisSettings* Settings(std::string_view axis);

    // Queued for the next input step; false (and nothing queued) for an unknown name.
    static bool InjectKey(std::string_view name, bool down);
    static bool InjectAxis(std::string_view name, float value);
    // A pad is known by the device's id; an id never seen is plugged in by its first change.
    static void InjectPadConnected(int pad, bool connected);
    static bool InjectPadButton(int pad, std::string_view button, bool down);
    static bool InjectPadAxis(int pad, std::string_view axis, float value);
    // Movement adds up over the frame; the next frame starts from 0.
    static void InjectMouseMove(Vector2 pixels);
    static void InjectMouseWheel(float steps);
    static void InjectAcceleration(Vector3 acceleration);

    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // By index: a key's place in KeyNames, an axis's in the order defined.
    static bool GetKey(int key) { return keys_[static_cast<std::size_t>(key)].held; }
    static bool GetKeyDown(int key) { return keys_[static_cast<std::size_t>(key)].down; }
    static bool GetKeyUp(int key) { return keys_[static_cast<std::size_t>(key)].up; }
    static int AxisCount() { return static_cast<int>(axes_.size()); }
    static std::string_view AxisName(int axis) {
        return axes_[static_cast<std::size_t>(axis)].settings.name;
    }
    static float GetAxisRaw(int axis) { return axes_[static_cast<std::size_t>(axis)].raw; }
    static float GetAxis(int axis) { return axes_[static_cast<std::size_t>(axis)].smooth; }

    // The ids of the pads plugged in, in the order they came, and one pad's stick or trigger.
    static int PadCount();
    static int PadId(int index);
    static bool IsPadConnected(int pad);
    static float GetPadAxis(int pad, std::string_view axis);
    static Vector2 mouseDelta() { return mouseDelta_; }
    static float mouseWheel() { return mouseWheel_; }
    // The accelerometer's reading in g as the device reports it; (0, 0, 0) where there is none.
    static Vector3 acceleration() { return acceleration_; }
    static bool SupportsGyroscope();

    // The devices' stage of the world's input step: clears the previous frame's edges, applies
    // what was injected, then reads the axes. Installed by the first injection, or up front.
    static void Process();
    static void Install();

    // Back to all keys up, no pads, the game's four axes with no bindings and nothing queued.
    static void Reset();

private:
    enum class Kind : std::uint8_t { Key, Axis, PadConnect, PadButton, PadAxis, Mouse, Tilt };
    struct Change {
        Kind kind;
        int index;  // key, axis, pad button or pad axis
        int pad;
        Vector3 value;  // x alone but for the mouse and the accelerometer; a key's 1 is down
    };
    struct Key {
        bool held = false, down = false, up = false;
        bool direct = false;  // held by the keyboard or an injection, not by a pad
    };
    struct Axis {
        AxisSettings settings;
        float injected = 0, keys = 0, raw = 0, smooth = 0;
    };
    struct Pad {
        int id = 0;
        bool connected = false;
        std::uint32_t buttons = 0;
        std::array<float, 6> axes{};
    };

    // Names looked up as they are given (a view), so that a read by name allocates nothing.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    static int AxisIndex(std::string_view name);
    // Appends the axis unless its name is taken (the first of a name holds it).
    static void AddAxis(AxisSettings settings);
    static const Key* FindKey(std::string_view name, const char* reader);
    static const Axis* FindAxis(std::string_view name, const char* reader);
    static Pad* FindPad(int id, bool plug);
    static void Queue(Change change);
    static void Apply(const Change& change);
    static void SetKey(int key, bool held);
    static void Unplug(Pad& pad);
    static void ReadAxis(Axis& axis, float dt);

    static std::vector<Key> keys_;
    // Each axis's place in axes_ by name, so that configuring many axes stays linear.
    static std::unordered_map<std::string, int, NameHash, std::equal_to<>> axisIndex_;
    static std::vector<Axis> axes_;
    static std::array<Pad, kMaxPads> pads_;
    static inline Vector2 mouseDelta_{};
    static inline float mouseWheel_ = 0;
    static inline Vector3 acceleration_{};
    static inline std::vector<Change> queue_;
    static inline std::vector<Change> working_;
};

}  // namespace Quarn::Engine
