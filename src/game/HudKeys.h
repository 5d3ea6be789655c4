#pragma once
// The keyboard's and the pad's way to the buttons of the HUD and of its windows: a key press
// clicks the button's object as the pointer would (every component there that hears clicks, the
// engine's Button with its scene bindings included), while the object is active, so one key can
// serve a button of each window. Key names are scene data.
#include <string>
#include <vector>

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

    std::vector<Binding> keys;

    // Resolves the key names; an unknown name is an error line and that key does nothing.
    void Start() override;
    void Update() override;

    // Clicks `button` as the pointer would; false when it is absent or inactive.
    static bool Click(Engine::GameObject* button);

    static void Bind(Engine::TypeBuilder<HudKeys>& type);

private:
    // The resolved key and pad button of each binding, -1 where there is none.
    std::vector<int> keyIndex_, padIndex_;
};

}  // namespace Quarn::Tarnwick
