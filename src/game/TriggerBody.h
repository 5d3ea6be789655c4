#pragma once
// The player vehicle's trigger volume (a child named "triggerBody"): it reads the road's
// triggers that the vehicle drives into. A red-light stop line ("triggerLightRed") costs a
// penalty when crossed against its facing, a one-way check ("triggerWay") only logs, and a route
// point's trigger (tag "triggerGPS") advances the route. Other vehicles' volumes change nothing.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflection.h"
#include "game/RefBody.h"

namespace Quarn::Tarnwick {

class TriggerBody : public Engine::Component {
public:
    // Finds its vehicle; without one it warns and stays off.
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // A penalty when the last entry's dot product is at most -0.25: the vehicle crossed the
    // stop line more than about 104.5 degrees from its facing.
    void OnLightRed();
    void OnTriggerWay();
    void OnTriggerGPS();

    float ValueDot() const { return valueDot; }
    static bool RunsRedLight(float dot) { return dot <= -0.25f; }

    static void Bind(Engine::TypeBuilder<TriggerBody>& type);

private:
    Engine::Handle<RefBody> refBody;
    float valueDot = 0;
};

}  // namespace Quarn::Tarnwick
