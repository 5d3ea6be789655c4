#pragma once
// Turns the garage's stand: slowly by itself, and by the player with keys (Q and E by default),
// a pad's right stick or a drag across this object (a graphic behind the garage's panels).
// After the player has turned it, it waits a few seconds before turning by itself again.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class GarageStand : public Engine::Component, public Engine::IDragHandler {
public:
    Engine::Handle<Engine::Transform> pivot;
    float idleSpeed = 12;    // degrees a second, turning by itself
    float turnSpeed = 90;    // degrees a second, with a key held or the stick full over
    float dragSpeed = 0.4f;  // degrees a pixel of drag
    float idleDelay = 3;     // seconds after the player's last turn
    std::string keyLeft = "Q";
    std::string keyRight = "E";

    void Update() override;
    void OnDrag(const Engine::PointerEventData& data) override;
    // Turns the stand about its up axis, clockwise seen from above for a positive angle.
    void Turn(float degrees);

    static void Bind(Engine::TypeBuilder<GarageStand>& type);

private:
    float sinceTurned_ = 1e9f;
};

}  // namespace Quarn::Tarnwick
