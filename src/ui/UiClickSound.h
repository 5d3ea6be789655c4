#pragma once
// The UI's click: every press that a button, toggle or dropdown takes, anywhere, plays this
// component's AudioSource from its start. One of them lives with the kept managers, so every
// screen clicks without a line of its own.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Engine {
class Selectable;
}

namespace Quarn {

class UiClickSound : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> audioSource;

    void OnEnable() override;
    void OnDisable() override;
    void OnPress(Engine::Selectable& control);

    static void Bind(Engine::TypeBuilder<UiClickSound>& type);
};

}  // namespace Quarn
