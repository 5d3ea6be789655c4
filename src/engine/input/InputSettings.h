#pragma once
// The axes' settings: the content's file of them, and the player's own keys for an axis, kept in
// the preference store under "input.<axis>" (one key an axis) so that a keyboard or pad is
// re-bound without changing the content.
//
// File format (scene data text, comments allowed):
//   {"axes": [{"name": "Horizontal", "positive": ["RightArrow", "D"], "negative": ["LeftArrow"],
//              "padAxis": "RightTrigger", "padAxisNegative": "LeftTrigger",
//              "mouse": "X" | "Y" | "Wheel", "gravity": 3, "sensitivity": 3,
//              "dead": 0.19, "snap": true, "invert": false}, ...]}
// Only "name" is needed. A fault (an unknown key or member, an axis named twice, a value out of
// range) is a SceneError naming the file and line, and changes nothing; a missing file keeps the
// game's four axes with no keys.
//
// The player's keys are stored as "positive=RightArrow,D;negative=LeftArrow"; a stored text that
// cannot be read is one warning, and the content's keys stay.
#include <span>
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace Quarn::Engine {

class InputSettings {
public:
    static constexpr std::string_view kPath = "input.json";

    static void Load(std::string_view contentPath = kPath);

    // Gives one side of an axis these keys, for this player. A key that another axis (or the
    // other side) has already is not taken from it: false, with a warning naming both. So is an
    // unknown axis or key. The preference store is written; saving it is the caller's.
    static bool Rebind(std::string_view axis, AxisSide side,
                       std::span<const std::string_view> keys);
    // Back to the content's keys for the axis.
    static void ResetBindings(std::string_view axis);

    static std::string PreferenceKey(std::string_view axis);
    // Forgets the content's settings (a fresh process).
    static void Reset();
};

}  // namespace Quarn::Engine
