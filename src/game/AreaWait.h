#pragma once
// A waiting zone: the player's vehicle (its "triggerBody" volume) has to spend waitTime seconds
// inside, shown as a countdown on the information line, before the route moves on. Leaving
// early keeps the time left; once finished the zone only recolours and clears the line.
#include "common/Array.h"
#include "core/xEvent.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/Renderer.h"

namespace Quarn::Tarnwick {

class AreaWait : public Engine::Component {
public:
    float waitTime = 5;                               // seconds still to wait; never restored
    Engine::Handle<Engine::GameObject> refIndicator;  // hidden while the vehicle is inside
    Engine::Handle<Engine::SpriteRenderer> spriteArea;
    Array<Engine::Color> colors;  // 0 idle, 1 occupied
    EventHook onEnter;
    EventHook onFinish;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    // Counts down every physics step while the vehicle is inside.
    void FixedUpdate() override;

    bool Occupied() const { return static_cast<bool>(occupant_); }

    static void Bind(Engine::TypeBuilder<AreaWait>& type);

private:
    bool IsPlayer(Engine::Collider& other);
    void SetColor(int index);

    Engine::Handle<Engine::Collider> occupant_;
    long shownSeconds_ = -1;
    bool warnedColor_ = false;
};

}  // namespace Quarn::Tarnwick
