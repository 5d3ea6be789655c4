#pragma once
// A parking area: filled when four of the player vehicle's probes (trigger colliders on
// objects named "triggerPark") are inside; standing still in a filled area wins the drive.
// Other vehicles' probes are not counted, each probe counts once, and the area wins a drive
// at most once.
#include <cstdint>
#include <vector>

#include "common/Array.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Reflection.h"
#include "engine/render/Renderer.h"
#include "game/RefBody.h"

namespace Quarn::xCommon {

class AreaPark : public Engine::Component {
public:
    std::int32_t countTrigger = 0;                    // the player's probes now inside
    Engine::Handle<Engine::GameObject> refIndicator;  // hidden while the vehicle is in
    Engine::Handle<Engine::SpriteRenderer> spriteArea;
    Array<Engine::Color> colorArea;  // 0: not all probes in, 1: all in
    Engine::Handle<Tarnwick::RefBody> refBody;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    // Checks only while the vehicle is at least partly inside: four probes in and a speed below
    // 0.1 km/h either way logs "Complete!" and reports the success, while the drive is driving.
    // The component stays enabled, since a disabled one hears no trigger events.
    void FixedUpdate() override;

    static void Bind(Engine::TypeBuilder<AreaPark>& type);

private:
    // Starts or stops the check, shows or hides the marker, and the vehicle's sensor with the
    // HUD's.
    void SetSensor(Engine::Collider& collider, bool value);
    void SetColor(int index);

    std::vector<Engine::Handle<Engine::Collider>> inside_;  // the probes counted
    bool checking_ = false;                                 // the vehicle is at least partly inside
    bool completed_ = false;  // won the drive; cleared when the vehicle has left
    bool warnedColor_ = false;
};

}  // namespace Quarn::xCommon
