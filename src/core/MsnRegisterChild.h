#pragma once
// Switches every message listener in its object and below on when it is created and off when
// it is destroyed, so that listeners under an inactive part of a scene hear their messages
// before that part is ever shown.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Msn::Register {

class MsnRegisterChild : public Engine::Component {
public:
    bool registerInactive = true;  // include listeners on inactive objects

    // Calls SetAwake(value) on every listener in its object and below, in hierarchy order.
    void Register(bool value);
    // The publisher bridge's native advert, for scene bindings.
    void ShowYS();

    void Awake() override { Register(true); }
    void OnDestroy() override { Register(false); }

    static void Bind(Engine::TypeBuilder<MsnRegisterChild>& type);
};

}  // namespace Quarn::Msn::Register
