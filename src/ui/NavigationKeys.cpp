/*
 * Merges keyboard, pads and mouse wheel into one NavigationInput each time the UI navigation asks
 * for it. The reader is registered during static initialisation, while the key names are looked up
 * once, on its first call.
 */
#include "ui/NavigationKeys.h"

#include <cmath>

#include "engine/input/Input.h"

namespace Quarn::Tarnwick {

namespace {
using Engine::Input;

// The name must be one that KeyIndex knows, because its result is dereferenced without a test.
int Key(const char* name) {
    return *Input::KeyIndex(name);
}

const bool installed = [] {
    Engine::UiNavigation::SetSource(&ReadNavigationKeys);
    return true;
}();
}  // namespace

Engine::NavigationInput ReadNavigationKeys() {
    static const int up = Key("UpArrow"), down = Key("DownArrow"), left = Key("LeftArrow"),
                     right = Key("RightArrow"), padUp = Key("PadUp"), padDown = Key("PadDown"),
                     padLeft = Key("PadLeft"), padRight = Key("PadRight"), enter = Key("Return"),
                     keypadEnter = Key("KeypadEnter"), padA = Key("PadA"), escape = Key("Escape"),
                     padB = Key("PadB");
    auto held = [](int a, int b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    Engine::NavigationInput in;
    // Opposite keys cancel: left and right held together give 1 - 1 = 0.
    in.direction = {held(right, padRight) - held(left, padLeft),
                    held(up, padUp) - held(down, padDown)};
    // A stick leaning further than the keys press counts instead.
    for (int i = 0; i < Input::PadCount(); ++i) {
        const int pad = Input::PadId(i);
        const float x = Input::GetPadAxis(pad, "LeftX"), y = Input::GetPadAxis(pad, "LeftY");
        // Each axis keeps the value of larger magnitude, sign included: with no key held, sticks
        // at 0.3 and -0.7 give -0.7, while a held right key's 1 outweighs both.
        if (std::abs(x) > std::abs(in.direction.x)) in.direction.x = x;
        if (std::abs(y) > std::abs(in.direction.y)) in.direction.y = y;
    }
    // Uses the press, not the hold, so a key kept down submits once.
    in.submit =
        Input::GetKeyDown(enter) || Input::GetKeyDown(keypadEnter) || Input::GetKeyDown(padA);
    in.cancel = Input::GetKeyDown(escape) || Input::GetKeyDown(padB);
    in.wheel = Input::mouseWheel();
    return in;
}

}  // namespace Quarn::Tarnwick
