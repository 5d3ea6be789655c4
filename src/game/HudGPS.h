#pragma once
// The HUD's route read-out: a compass arrow in quarter turns towards the current route point, a
// turn-around sign when the point lies behind, and the distance in tens of metres. Off in free
// drive; hidden while the route has no current point.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"

namespace Quarn::Tarnwick {

class HudGPS : public Engine::Component {
public:
    Engine::Handle<Engine::Text> textDistance;
    Engine::Handle<Engine::Transform> refArrow;      // the compass arrow
    Engine::Handle<Engine::Transform> refArrowBack;  // the turn-around sign
    Engine::Handle<Engine::GameObject> refUI;        // the whole read-out
    float minDistance = 50;                          // kept for the scene; nothing reads it

    void Start() override;
    void LateUpdate() override;

    // "123" followed by "0 m" for 1234 m: whole tens of metres, halves away from zero.
    static std::string Distance(float metres);

    static void Bind(Engine::TypeBuilder<HudGPS>& type);
};

}  // namespace Quarn::Tarnwick
