#pragma once
// The demo mission's button: it starts the demo (the mission table's first entry, with its own
// vehicle, straight into the driving level) once per installation; the flag "xDemo" remembers
// that it was started.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ButtonDemoLevel : public Engine::Component, public Engine::IPointerClickHandler {
public:
    bool demoPlayed = false;

    static constexpr const char* kKey = "xDemo";

    void OnEnable() override;
    void OnPointerClick(const Engine::PointerEventData& data) override;
    // What a click does: nothing once the demo was started.
    void Click();

    static void Bind(Engine::TypeBuilder<ButtonDemoLevel>& type);
};

}  // namespace Quarn::Tarnwick
