#pragma once
// The keyboard's and the pad's way to the HUD's buttons: a key press clicks the button's object
// as the pointer would (every component there that hears clicks, the engine's Button with its
// scene bindings included), while the object is active. Key names are scene data.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class HudKeys : public Engine::Component {
public:
    struct Binding {
        std::string key;  // a keyboard key
        std::string pad;  // a pad button
        Engine::Handle<Engine::GameObject> button;
        static void Bind(Engine::TypeBuilder<Binding>& type);
    };

    Binding light{"L", "PadY", {}};
    Binding seatbelt{"B", "PadDown", {}};
    Binding signalLeft{"Q", "PadLeftStick", {}};
    Binding signalRight{"E", "PadRightStick", {}};
    Binding siren{"H", "PadUp", {}};
    Binding camera{"C", "PadBack", {}};
    Binding pause{"Escape", "PadStart", {}};

    // Resolves the key names; an unknown name is an error line and that key does nothing.
    void Start() override;
    void Update() override;

    // Clicks `button` as the pointer would; false when it is absent or inactive.
    static bool Click(Engine::GameObject* button);

    static void Bind(Engine::TypeBuilder<HudKeys>& type);

private:
    static constexpr int kBindings = 7;
    Binding* BindingAt(int index);

    int keyIndex_[kBindings] = {-1, -1, -1, -1, -1, -1, -1};
    int padIndex_[kBindings] = {-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace Quarn::Tarnwick
