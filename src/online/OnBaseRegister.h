#pragma once
// The base of the match relays: registers with the match service and unregisters again. With
// workDisabled set a relay is registered from its wake to its destruction, disabled or not;
// without it, only while it is enabled.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::SceneEvents {

class OnBaseRegister : public Engine::Component {
public:
    bool workDisabled = true;

    // Registers (true) or unregisters (false) now, unless that is the state held already.
    void RegisterBase(bool value);
    bool IsRegistered() const { return isRegistered; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Bind(Engine::TypeBuilder<OnBaseRegister>& type);

protected:
    // Called after the state changed, with the new state.
    virtual void Register(bool /*value*/) {}

private:
    bool isRegistered = false;
};

}  // namespace Quarn::SceneEvents
