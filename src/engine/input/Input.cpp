/*
 * Device input goes in through the Inject calls and comes out through the Get calls, with a queue
 * between them, so key, pad and axis values change once per frame and not in the middle of it. The
 * Inject calls check their arguments, turn names into table indexes and queue a change, and
 * queuing also installs the world's input step. That step, Process, clears the last frame's edges
 * and mouse movement, applies the queued changes in order and then works out each axis from keys,
 * pads, mouse and injected values. Reads look a name up in the same tables and return what the
 * last Process left; an unknown name reads as false or 0 and is logged once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/world/Time.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
// The keys. The order is the table's index order: new keys go at the end of their group.
constexpr auto kKeyNames = std::to_array<std::string_view>({"A",
                                                            "B",
                                                            "C",
                                                            "D",
                                                            "E",
                                                            "F",
                                                            "G",
                                                            "H",
                                                            "I",
                                                            "J",
                                                            "K",
                                                            "L",
                                                            "M",
                                                            "N",
                                                            "O",
                                                            "P",
                                                            "Q",
                                                            "R",
                                                            "S",
                                                            "T",
                                                            "U",
                                                            "V",
                                                            "W",
                                                            "X",
                                                            "Y",
                                                            "Z",
                                                            "0",
                                                            "1",
                                                            "2",
                                                            "3",
                                                            "4",
                                                            "5",
                                                            "6",
                                                            "7",
                                                            "8",
                                                            "9",
                                                            "UpArrow",
                                                            "DownArrow",
                                                            "LeftArrow",
                                                            "RightArrow",
                                                            "Space",
                                                            "Return",
                                                            "Escape",
                                                            "Tab",
                                                            "Backspace",
                                                            "Delete",
                                                            "Insert",
                                                            "Home",
                                                            "End",
                                                            "PageUp",
                                                            "PageDown",
                                                            "LeftShift",
                                                            "RightShift",
                                                            "LeftControl",
                                                            "RightControl",
                                                            "LeftAlt",
                                                            "RightAlt",
                                                            "CapsLock",
                                                            "F1",
                                                            "F2",
                                                            "F3",
                                                            "F4",
                                                            "F5",
                                                            "F6",
                                                            "F7",
                                                            "F8",
                                                            "F9",
                                                            "F10",
                                                            "F11",
                                                            "F12",
                                                            "Minus",
                                                            "Equals",
                                                            "LeftBracket",
                                                            "RightBracket",
                                                            "Backslash",
                                                            "Semicolon",
                                                            "Quote",
                                                            "BackQuote",
                                                            "Comma",
                                                            "Period",
                                                            "Slash",
                                                            "Keypad0",
                                                            "Keypad1",
                                                            "Keypad2",
                                                            "Keypad3",
                                                            "Keypad4",
                                                            "Keypad5",
                                                            "Keypad6",
                                                            "Keypad7",
                                                            "Keypad8",
                                                            "Keypad9",
                                                            "KeypadPeriod",
                                                            "KeypadDivide",
                                                            "KeypadMultiply",
                                                            "KeypadMinus",
                                                            "KeypadPlus",
                                                            "KeypadEnter",
                                                            "Pause",
                                                            "PrintScreen",
                                                            "ScrollLock",
                                                            "NumLock",
                                                            "Menu",
                                                            "LeftMeta",
                                                            "RightMeta",
                                                            "Mouse0",
                                                            "Mouse1",
                                                            "Mouse2",
                                                            "PadA",
                                                            "PadB",
                                                            "PadX",
                                                            "PadY",
                                                            "PadBack",
                                                            "PadStart",
                                                            "PadLeftShoulder",
                                                            "PadRightShoulder",
                                                            "PadLeftStick",
                                                            "PadRightStick",
                                                            "PadUp",
                                                            "PadDown",
                                                            "PadLeft",
                                                            "PadRight"});

// The index of the first pad button, found at compile time, so keys added before it move it along
// without an edit here. If "PadA" left the table, the search would run past the end and the build
// would fail.
constexpr int kFirstPadButton = [] {
    int i = 0;
    while (kKeyNames[static_cast<std::size_t>(i)] != "PadA") ++i;
    return i;
}();
// Everything from "PadA" to the end of the table counts as a pad button. With 121 names and "PadA"
// at index 107 that makes 14, so a key that is not a pad button must go before "PadA".
constexpr int kPadButtonCount = static_cast<int>(kKeyNames.size()) - kFirstPadButton;
static_assert(kPadButtonCount <= 32, "a pad holds its buttons in 32 bits");

// The position here is the index into a pad's axes and the number that padAxis and padAxisNegative
// of an axis hold, so reordering the names changes which stick such a number reads.
constexpr auto kPadAxisNames = std::to_array<std::string_view>(
    {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"});

// Axes that exist under any configuration: Configure adds those the given list lacks, and Reset
// goes back to just these.
constexpr std::array<std::string_view, 4> kGameAxes = {"Horizontal", "Vertical", "Jump", "Gear"};

// Ignores case for the letters A to Z only and does not depend on the locale; other bytes must
// match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal is given no end for b and would otherwise
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// A linear search that ignores case, so "space" finds "Space". Key and pad axis names go through
// it; game axis names do not, they are looked up in a hash map.
template <std::size_t N>
std::optional<int> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (SameLetters(names[i], name)) return static_cast<int>(i);
    }
    return std::nullopt;
}

// A fault is reported once, not on every read of every frame; looking for it in what was
// reported allocates nothing.
bool FirstReport(const char* what, std::string_view name) {
    struct Reported {
        const char* what;
        std::string name;
    };
    // Kept for the life of the program; Reset does not empty it, so a fault told before a reset is
    // not told again after it.
    static std::vector<Reported> reported;
    for (const Reported& r : reported) {
        // The kind is compared by its text, not its pointer, and the name with its case: "foo" and
        // "FOO" are two faults, as are a key and an axis of the same name.
        if (std::strcmp(r.what, what) == 0 && r.name == name) return false;
    }
    reported.push_back({what, std::string(name)});
    return true;
}

// The reader is not part of what makes a report new: a bad key read by GetKey and then by
// GetKeyDown gives one line, which names GetKey.
void ReportUnknown(const char* what, std::string_view name, const char* reader, bool warning) {
    if (!FirstReport(what, name)) return;
    const std::string line =
        std::string("Input.") + reader + ": no " + what + " is named \"" + std::string(name) + "\"";
    if (warning)
        Debug::LogWarning(line);
    else
        Debug::LogError(line);
}

// The larger in size; the first of two the same size.
float Larger(float a, float b) {
    // The sign of the winner is kept: of 0.3 and -0.5 the result is -0.5. On a tie a wins, so the
    // order of the arguments decides between 1 and -1.
    return std::fabs(b) > std::fabs(a) ? b : a;
}

// Rescales what lies beyond the dead zone to 0..1, so a stick leaving it starts from 0 and does
// not jump. With dead 0.2, a value of -0.6 becomes -(0.6 - 0.2) / 0.8 = -0.5.
float PastDeadZone(float v, float dead) {
    const float size = std::fabs(v);
    // Also keeps the division below from a zero divisor: pad values are clamped to -1..1, so with
    // dead at 1 none gets past this line. Written as a negation so that NaN gives 0 too.
    if (!(size > dead)) return 0;
    return std::copysign(std::min(1.0f, (size - dead) / (1 - dead)), v);
}

AxisSettings Named(std::string_view name) {
    AxisSettings s;
    s.name = name;
    return s;
}

std::vector<AxisSettings> GameAxes() {
    std::vector<AxisSettings> axes;
    axes.reserve(kGameAxes.size());
    for (std::string_view name : kGameAxes) axes.push_back(Named(name));
    return axes;
}
}  // namespace

// One entry per name in the key table, at the same index; the vector is not resized afterwards, so
// an index from KeyIndex fits it.
std::vector<Input::Key> Input::keys_(kKeyNames.size());
std::array<Input::Pad, Input::kMaxPads> Input::pads_{};
// Defined before axes_, which fills it while it is made.
std::unordered_map<std::string, int, Input::NameHash, std::equal_to<>> Input::axisIndex_;
std::vector<Input::Axis> Input::axes_ = [] {
    std::vector<Axis> axes;
    for (AxisSettings& s : GameAxes()) {
        // The name is copied into the index before the settings are moved on the next line; the
        // other way round would index a moved-from name.
        axisIndex_.emplace(s.name, static_cast<int>(axes.size()));
        axes.push_back({std::move(s)});
    }
    return axes;
}();

std::span<const std::string_view> Input::KeyNames() {
    return kKeyNames;
}

std::optional<int> Input::KeyIndex(std::string_view name) {
    return IndexOf(kKeyNames, name);
}

std::span<const std::string_view> Input::PadAxisNames() {
    return kPadAxisNames;
}

std::optional<int> Input::PadAxisIndex(std::string_view name) {
    return IndexOf(kPadAxisNames, name);
}

// Unlike key names, axis names must match in case: "horizontal" does not find "Horizontal". The
// result is a position in axes_, or -1.
int Input::AxisIndex(std::string_view name) {
    const auto found = axisIndex_.find(name);
    return found == axisIndex_.end() ? -1 : found->second;
}

// The first axis of a name wins and a later one is dropped without a message. The name goes into
// the index with the position the axis is about to take, so the two lines must stay in this order.
// Growing axes_ can move its elements, which ends the life of pointers handed out by Settings.
void Input::AddAxis(AxisSettings settings) {
    if (!axisIndex_.emplace(settings.name, static_cast<int>(axes_.size())).second) return;
    axes_.push_back({std::move(settings)});
}

bool Input::HasAxis(std::string_view name) {
    return AxisIndex(name) >= 0;
}

void Input::DefineAxis(std::string_view name) {
    if (!HasAxis(name)) AddAxis(Named(name));
}

// Replaces the whole set, so positions and Settings pointers from before no longer hold, and the
// smoothed and injected values of the old axes are gone.
void Input::Configure(std::vector<AxisSettings> axes) {
    axes_.clear();
    axisIndex_.clear();
    axes_.reserve(axes.size() + kGameAxes.size());
    for (AxisSettings& s : axes) AddAxis(std::move(s));
    // Comes after the caller's axes, so the caller's own "Horizontal" is kept and only the missing
    // names are filled in with default settings.
    for (std::string_view name : kGameAxes) DefineAxis(name);
}

const AxisSettings* Input::Settings(std::string_view axis) {
    const int index = AxisIndex(axis);
    return index < 0 ? nullptr : &axes_[static_cast<std::size_t>(index)].settings;
}

// The one way into the queue. It installs the step each time, so input injected before anything
// else has set the step up is still processed.
void Input::Queue(Change change) {
    Install();
    // Both buffers get room up front because Process swaps them: each serves in turn as the queue,
    // and clearing keeps its capacity.
    if (queue_.capacity() == 0) {
        queue_.reserve(64);
        working_.reserve(64);
    }
    queue_.push_back(change);
}

// Takes pad button names as well. "PadA" sent this way is held apart from any pad, and stays held
// until it is let go through this call or reset.
bool Input::InjectKey(std::string_view name, bool down) {
    const std::optional<int> index = KeyIndex(name);
    if (!index) {
        ReportUnknown("key", name, down ? "InjectKey (down)" : "InjectKey (up)", false);
        return false;
    }
    Queue({Kind::Key, *index, 0, {down ? 1.0f : 0.0f, 0, 0}});
    return true;
}

// The value is not clamped and stays in force over the following frames until another is injected;
// send 0 to let go.
bool Input::InjectAxis(std::string_view name, float value) {
    const int index = AxisIndex(name);
    if (index < 0) {
        ReportUnknown("axis", name, "InjectAxis", true);
        return false;
    }
    // This error is logged on each bad call, not once as an unknown name is.
    if (!std::isfinite(value)) {
        Debug::LogError("Input.InjectAxis: the value of \"" + std::string(name) +
                        "\" must be finite");
        return false;
    }
    Queue({Kind::Axis, index, 0, {value, 0, 0}});
    return true;
}

// Plugging in a pad that is already connected changes nothing, and unplugging an unknown one is
// ignored.
void Input::InjectPadConnected(int pad, bool connected) {
    Queue({Kind::PadConnect, 0, pad, {connected ? 1.0f : 0.0f, 0, 0}});
}

bool Input::InjectPadButton(int pad, std::string_view button, bool down) {
    const std::optional<int> key = KeyIndex(button);
    // Ordinary keys are refused here: their index lies below the first pad button, and the shift
    // that makes the button's bit would be negative.
    if (!key || *key < kFirstPadButton) {
        ReportUnknown("pad button", button, "InjectPadButton", false);
        return false;
    }
    Queue({Kind::PadButton, *key, pad, {down ? 1.0f : 0.0f, 0, 0}});
    return true;
}

bool Input::InjectPadAxis(int pad, std::string_view axis, float value) {
    const std::optional<int> index = PadAxisIndex(axis);
    if (!index) {
        ReportUnknown("pad axis", axis, "InjectPadAxis", false);
        return false;
    }
    if (!std::isfinite(value)) {
        Debug::LogError("Input.InjectPadAxis: the value of \"" + std::string(axis) +
                        "\" must be finite");
        return false;
    }
    // The clamp keeps the range that the dead zone arithmetic relies on.
    Queue({Kind::PadAxis, *index, pad, {std::clamp(value, -1.0f, 1.0f), 0, 0}});
    return true;
}

// Moves within one frame add up, so a single NaN would spoil the frame's sum; such a move is
// dropped without a message.
void Input::InjectMouseMove(Vector2 pixels) {
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y))
        Queue({Kind::Mouse, 0, 0, {pixels.x, pixels.y, 0}});
}

void Input::InjectMouseWheel(float steps) {
    if (std::isfinite(steps)) Queue({Kind::Mouse, 0, 0, {0, 0, steps}});
}

// Replaces the last reading, which stays until the next one; Process does not clear it as it does
// the mouse movement.
void Input::InjectAcceleration(Vector3 acceleration) {
    if (std::isfinite(acceleration.x) && std::isfinite(acceleration.y) &&
        std::isfinite(acceleration.z))
        Queue({Kind::Tilt, 0, 0, acceleration});
}

const Input::Key* Input::FindKey(std::string_view name, const char* reader) {
    const std::optional<int> index = KeyIndex(name);
    if (!index) {
        ReportUnknown("key", name, reader, false);
        return nullptr;
    }
    return &keys_[static_cast<std::size_t>(*index)];
}

const Input::Axis* Input::FindAxis(std::string_view name, const char* reader) {
    const int index = AxisIndex(name);
    if (index < 0) {
        ReportUnknown("axis", name, reader, true);
        return nullptr;
    }
    return &axes_[static_cast<std::size_t>(index)];
}

bool Input::GetKey(std::string_view name) {
    const Key* k = FindKey(name, "GetKey");
    return k && k->held;
}

// True for the one frame in which the key went from up to down. A press and release processed in
// the same frame set both this and GetKeyUp, while GetKey is already false.
bool Input::GetKeyDown(std::string_view name) {
    const Key* k = FindKey(name, "GetKeyDown");
    return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) {
    const Key* k = FindKey(name, "GetKeyUp");
    return k && k->up;
}

// The eased value; GetAxisRaw skips the easing of keys. Both treat pads, mouse and injected values
// alike.
float Input::GetAxis(std::string_view name) {
    const Axis* a = FindAxis(name, "GetAxis");
    return a ? a->smooth : 0;
}

float Input::GetAxisRaw(std::string_view name) {
    const Axis* a = FindAxis(name, "GetAxisRaw");
    return a ? a->raw : 0;
}

int Input::PadCount() {
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const Pad& p) { return p.connected; }));
}

// Counts connected pads only. With places 0 and 2 taken, index 1 gives the pad in place 2. An
// index that is negative or past the last pad gives -1.
int Input::PadId(int index) {
    for (const Pad& p : pads_) {
        // The count goes down only at a connected pad, because the test before it stops the
        // expression at an empty place.
        if (p.connected && index-- == 0) return p.id;
    }
    return -1;
}

bool Input::IsPadConnected(int pad) {
    return FindPad(pad, false) != nullptr;
}

float Input::GetPadAxis(int pad, std::string_view axis) {
    const std::optional<int> index = PadAxisIndex(axis);
    if (!index) {
        ReportUnknown("pad axis", axis, "GetPadAxis", false);
        return 0;
    }
    const Pad* p = FindPad(pad, false);
    return p ? p->axes[static_cast<std::size_t>(*index)] : 0;
}

bool Input::SupportsGyroscope() {
    return Device::SupportsGyroscope();
}

// With plug false it only looks; with plug true an unknown id takes the first free place. Null
// means not found, or no place left.
Input::Pad* Input::FindPad(int id, bool plug) {
    for (Pad& p : pads_) {
        if (p.connected && p.id == id) return &p;
    }
    if (!plug) return nullptr;
    for (Pad& p : pads_) {
        if (p.connected) continue;
        // Wiped before use, so nothing of the place's last pad carries over.
        p = Pad{};
        p.id = id;
        p.connected = true;
        return &p;
    }
    // A pad past the last place is told once; its changes are dropped.
    if (FirstReport("pad", std::to_string(id)))
        Debug::LogWarning("Input: " + std::to_string(kMaxPads) + " pads are plugged in; pad " +
                          std::to_string(id) + " is left out");
    return nullptr;
}

// A pad button is held while any connected pad holds it or InjectKey pressed it. With two pads
// holding "PadA", the first release leaves it held and gives no up edge; only the second does.
void Input::SetKey(int key, bool direct) {
    Key& k = keys_[static_cast<std::size_t>(key)];
    bool held = direct;
    if (key >= kFirstPadButton) {
        // Remembered on its own so that later pad changes can pass it back in; without it a pad's
        // release would also end a press made by InjectKey.
        k.direct = direct;
        // The bit is the button's place after "PadA": "PadB" at index 108 gives 1 << 1 = 2.
        const std::uint32_t bit = 1u << (key - kFirstPadButton);
        for (const Pad& p : pads_) held = held || (p.connected && (p.buttons & bit));
    }
    if (held == k.held) return;  // a repeat of the state it is in has no edge
    k.held = held;
    (held ? k.down : k.up) = true;
}

void Input::Unplug(Pad& pad) {
    // Its buttons let go and its sticks read 0 from this frame on: nothing stays pressed.
    pad.connected = false;
    // SetKey skips this pad because it is already marked as not connected, so a button stays held
    // only if another pad or InjectKey holds it. The bits are cleared after the loop since it
    // reads them.
    for (int b = 0; b < kPadButtonCount; ++b) {
        const int key = kFirstPadButton + b;
        if (pad.buttons & (1u << b)) SetKey(key, keys_[static_cast<std::size_t>(key)].direct);
    }
    pad.buttons = 0;
    pad.axes = {};
}

void Input::Apply(const Change& c) {
    switch (c.kind) {
        case Kind::Key:
            SetKey(c.index, c.value.x > 0);
            break;
        case Kind::Axis:
            axes_[static_cast<std::size_t>(c.index)].injected = c.value.x;
            break;
        case Kind::PadConnect:
            if (c.value.x > 0) {
                FindPad(c.pad, true);
            } else if (Pad* p = FindPad(c.pad, false)) {
                Unplug(*p);
            }
            break;
        case Kind::PadButton:
            // A change from an unknown pad plugs it in, so a client need not announce a pad first.
            // With no place free the change is dropped.
            if (Pad* p = FindPad(c.pad, true)) {
                const std::uint32_t bit = 1u << (c.index - kFirstPadButton);
                p->buttons = c.value.x > 0 ? p->buttons | bit : p->buttons & ~bit;
                // Runs after the pad's bits are updated, as SetKey works the held state out from
                // them; the direct state is passed back unchanged.
                SetKey(c.index, keys_[static_cast<std::size_t>(c.index)].direct);
            }
            break;
        case Kind::PadAxis:
            if (Pad* p = FindPad(c.pad, true))
                p->axes[static_cast<std::size_t>(c.index)] = c.value.x;
            break;
        case Kind::Mouse:
            mouseDelta_ += Vector2{c.value.x, c.value.y};
            mouseWheel_ += c.value.z;
            break;
        case Kind::Tilt:
            acceleration_ = c.value;
            break;
    }
}

// Works out one axis from two parts kept apart: the keys, which ease over time, and the other
// sources, which count at once. The larger in size is the result.
void Input::ReadAxis(Axis& a, float dt) {
    const AxisSettings& s = a.settings;
    auto held = [](const std::vector<int>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [](int k) { return keys_[static_cast<std::size_t>(k)].held; });
    };
    // 1, -1 or 0; with both sides held they cancel and the axis falls back as if nothing were
    // pressed.
    const float target = (held(s.positive) ? 1.0f : 0.0f) - (held(s.negative) ? 1.0f : 0.0f);
    if (target != 0) {
        // With snap, a reversal starts from 0: at -0.4 with the positive key pressed, the value
        // does not have to travel back through -0.4..0 first.
        if (s.snap && a.keys * target < 0) a.keys = 0;
        // At sensitivity 3 and a dt of 0.1 the value goes from 0 to 0.3 in this frame and stops at
        // the target. The release below works the same way with gravity.
        a.keys = Mathf::MoveTowards(a.keys, target, s.sensitivity * dt);
    } else {
        a.keys = Mathf::MoveTowards(a.keys, 0, s.gravity * dt);
    }
    // Starts from the injected value, so on a tie it wins over pads and mouse.
    float other = a.injected;
    for (const Pad& p : pads_) {
        if (!p.connected) continue;
        if (s.padAxis >= 0)
            other =
                Larger(other, PastDeadZone(p.axes[static_cast<std::size_t>(s.padAxis)], s.dead));
        // The negated reading lets a trigger, which rests at 0, drive the negative side: pulled to
        // 0.6 with dead 0.2 it gives -0.5.
        if (s.padAxisNegative >= 0)
            other = Larger(
                other, -PastDeadZone(p.axes[static_cast<std::size_t>(s.padAxisNegative)], s.dead));
    }
    if (s.mouse >= 0) {
        const float moved = s.mouse == 0   ? mouseDelta_.x
                            : s.mouse == 1 ? mouseDelta_.y
                                           : mouseWheel_;
        // Not multiplied by dt: the movement is already the whole amount for this frame.
        other = Larger(other, moved * s.sensitivity);
    }
    const float sign = s.invert ? -1.0f : 1.0f;
    // The sign is applied to the results only, so a.keys stays in key direction and the snap test
    // above holds for inverted axes. The two can follow different sources: a key at 1 eased to 0.3
    // against a stick at -0.5 gives raw 1 and smooth -0.5.
    a.raw = sign * Larger(target, other);
    a.smooth = sign * Larger(a.keys, other);
}

// The order matters: clearing after the changes would wipe this frame's edges and mouse movement,
// and reading axes before them would lag a frame behind the keys.
void Input::Process() {
    for (Key& k : keys_) k.down = k.up = false;
    mouseDelta_ = {};
    mouseWheel_ = 0;
    // Changes injected while these are applied wait for the next frame.
    working_.swap(queue_);
    for (const Change& c : working_) Apply(c);
    working_.clear();
    // Read once, so all axes ease by the same span of time.
    const float dt = Time::unscaledDeltaTime();
    for (Axis& a : axes_) ReadAxis(a, dt);
}

void Input::Install() {
    World& world = World::Get();
    auto& step = world.inputSteps[World::kDeviceInput];
    // A step already in this slot is left alone, which makes repeated calls harmless.
    if (!step) step = [] { Input::Process(); };
}

// Lets go of keys and pads without up edges, drops configured axes along with queued changes, and
// leaves the installed step in place.
void Input::Reset() {
    for (Key& k : keys_) k = {};
    for (Pad& p : pads_) p = {};
    mouseDelta_ = {};
    mouseWheel_ = 0;
    acceleration_ = {};
    Configure(GameAxes());
    queue_.clear();
    working_.clear();
}

}  // namespace Quarn::Engine
