#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/world/World.h"

namespace Quarn::Engine {

namespace {
// The keyboard's keys. The order is the table's index order and stays as it is.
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
                                                            "RightMeta"});

constexpr std::array<std::string_view, 4> kGameAxes = {"Horizontal", "Vertical", "Jump", "Gear"};

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// An unknown name is reported once, not on every read of every frame.
void ReportUnknown(const char* what, std::string_view name, const char* reader) {
    static std::vector<std::string> reported;
    const std::string key = std::string(what) + '\n' + std::string(name);
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
    reported.push_back(key);
    Debug::LogError(std::string("Input.") + reader + ": no " + what + " is named \"" +
                    std::string(name) + "\"");
}
}  // namespace

std::vector<Input::Key> Input::keys_(kKeyNames.size());
std::vector<Input::Axis> Input::axes_ = [] {
    std::vector<Axis> axes;
    axes.reserve(kGameAxes.size());
    for (std::string_view name : kGameAxes) axes.push_back({std::string(name), 0});
    return axes;
}();

std::span<const std::string_view> Input::KeyNames() {
    return kKeyNames;
}

std::optional<int> Input::KeyIndex(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (SameLetters(kKeyNames[i], name)) return static_cast<int>(i);
    }
    return std::nullopt;
}

int Input::AxisIndex(std::string_view name) {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Input::HasAxis(std::string_view name) {
    return AxisIndex(name) >= 0;
}

void Input::DefineAxis(std::string_view name) {
    if (!HasAxis(name)) axes_.push_back({std::string(name), 0});
}

void Input::Queue(Change change) {
    Install();
    if (queue_.capacity() == 0) {
        queue_.reserve(64);
        working_.reserve(64);
    }
    queue_.push_back(change);
}

bool Input::InjectKey(std::string_view name, bool down) {
    const std::optional<int> index = KeyIndex(name);
    if (!index) {
        ReportUnknown("key", name, down ? "InjectKey (down)" : "InjectKey (up)");
        return false;
    }
    Queue({false, *index, down ? 1.0f : 0.0f});
    return true;
}

bool Input::InjectAxis(std::string_view name, float value) {
    const int index = AxisIndex(name);
    if (index < 0) {
        ReportUnknown("axis", name, "InjectAxis");
        return false;
    }
    if (!std::isfinite(value)) {
        Debug::LogError("Input.InjectAxis: the value of \"" + std::string(name) +
                        "\" must be finite");
        return false;
    }
    Queue({true, index, value});
    return true;
}

const Input::Key* Input::FindKey(std::string_view name, const char* reader) {
    const std::optional<int> index = KeyIndex(name);
    if (!index) {
        ReportUnknown("key", name, reader);
        return nullptr;
    }
    return &keys_[static_cast<std::size_t>(*index)];
}

bool Input::GetKey(std::string_view name) {
    const Key* k = FindKey(name, "GetKey");
    return k && k->held;
}

bool Input::GetKeyDown(std::string_view name) {
    const Key* k = FindKey(name, "GetKeyDown");
    return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) {
    const Key* k = FindKey(name, "GetKeyUp");
    return k && k->up;
}

float Input::GetAxisRaw(std::string_view name) {
    const int index = AxisIndex(name);
    if (index < 0) {
        ReportUnknown("axis", name, "GetAxisRaw");
        return 0;
    }
    return axes_[static_cast<std::size_t>(index)].value;
}

void Input::Process() {
    for (Key& k : keys_) k.down = k.up = false;
    // Changes injected while these are applied wait for the next frame.
    working_.swap(queue_);
    for (const Change& c : working_) {
        if (c.axis) {
            axes_[static_cast<std::size_t>(c.index)].value = c.value;
            continue;
        }
        Key& k = keys_[static_cast<std::size_t>(c.index)];
        const bool down = c.value > 0;
        if (down == k.held) continue;  // a repeat of the state it is in has no edge
        k.held = down;
        (down ? k.down : k.up) = true;
    }
    working_.clear();
}

void Input::Install() {
    World& world = World::Get();
    if (world.inputEvents) return;
    world.inputEvents = [] { Input::Process(); };
}

void Input::Reset() {
    for (Key& k : keys_) k = {};
    axes_.resize(kGameAxes.size());
    for (Axis& a : axes_) a.value = 0;
    queue_.clear();
    working_.clear();
}

}  // namespace Quarn::Engine
